// Detection's weapons: taking the injection gun, the shot button, and the drop cancel.
#include <string>

#include "engine/physics/RigidBody.h"
#include "game/interaction/Detection.h"

using engine::GameObject;
using engine::Ref;

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->set_active(active);
}

}  // namespace

void Detection::HitInjectionGun() {
  objectHit = true;
  if (!buttonHit) return;
  if (GameObject* gun = hit.gameObject.get()) gun->set_active(false);
  injectionPick = true;
  // Taking it also re-arms a carried gun that has fired.
  SetActive(BtnShotPlayer, true);
  SetActive(injectionGun, true);
}

void Detection::ShotPlayer(GameObject* /*inj*/) {
  const bool shotgun = Haveshotgun;
  if (!shotgun && !Havetasergun) return;  // the button keeps its state
  const engine::Template& projectile = shotgun ? Bullet : TaserBullet;
  const char* gunName = shotgun ? "shotgun" : "taser gun";

  if (!projectile) {
    engine::log_error(std::string("Detection: the ") + gunName + " has no projectile template; nothing is fired");
  } else {
    const engine::Transform* muzzle = ShotGun_BulletPoint ? &ShotGun_BulletPoint->transform() : nullptr;
    if (!muzzle) {
      engine::log_error("Detection: no muzzle point (ShotGun_BulletPoint); the shot leaves from the player");
      muzzle = &transform();
    }
    GameObject& copy = world().instantiate(projectile, muzzle->position(), muzzle->rotation());
    if (auto* body = copy.get_component<engine::RigidBody>()) {
      body->set_is_kinematic(false);
      // A velocity change: the same speed whatever the projectile weighs.
      body->add_force(copy.transform().forward() * kShotSpeed, engine::ForceMode::VelocityChange);
    } else {
      engine::log_error("Detection: the projectile '" + copy.name() + "' has no rigid body; it does not fly");
    }
    engine::destroy(copy, kProjectileLife);
  }
  PlayIfSilent(shotgun ? ShotGunSound : TaserBulletSound);
  if (!shotgun) SetActive(TaserBullet_Loaded, false);
  // One shot per pick-up: the gun stays in hand, spent.
  SetActive(BtnShotPlayer, false);
}

void Detection::offFullInjection() { dropObject = false; }
