#include "game/interaction/Detection.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/kits/TouchControls.h"
#include "engine/kits/TouchZone.h"
#include "engine/physics/Physics.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "state/SavedKeys.h"

using engine::GameObject;
using engine::Ref;

engine::Ref<Detection> Detection::Instance;

HE_STATICS_RESET({ Detection::Instance = {}; });

namespace {

// The touch zone that emulates the interact key E.
constexpr int kInteractZone = 5;
// Carried items are picked up from at most this far (inclusive).
constexpr float kPickRange = 2.0f;

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->set_active(active);
}

void DeactivateChildren(const Ref<GameObject>& parent) {
  GameObject* p = parent.get();
  if (!p) return;
  engine::Transform& t = p->transform();
  for (int i = 0; i < t.child_count(); ++i) t.child(i).game_object().set_active(false);
}

}  // namespace

// One entry of the tag dispatch: the hit object's tag, the handler that takes the hit (with the
// entry's argument) and, for the one entry that applies only under a condition, that condition.
// An entry whose tag matches and whose condition holds ends the dispatch, whatever its handler
// then decides about range.
struct Detection::TagRoute {
  std::string_view tag;
  void (*handle)(Detection&, int arg);
  int arg = 0;
  bool (*applies)(const Detection&) = nullptr;  // [opt] otherwise the following entries are tried
};

const std::array<Detection::CarriedItem, Detection::kItemCount>& Detection::Items() {
  static const std::array<CarriedItem, kItemCount> items{{
      {"CrowBar", &Detection::Havecrowbar, &Detection::InHandCrowBar, &Detection::NewCrowBar, nullptr, nullptr},
      {"vas", &Detection::Havevas, &Detection::InHandVas, &Detection::NewVas, nullptr, nullptr},
      {"gascan", &Detection::Havegascan, &Detection::InHandGasCan, &Detection::NewGasCan, nullptr, nullptr},
      {"sparkplug", &Detection::Havesparkplug, &Detection::InHandSparkPlug, &Detection::NewSparkPlug, nullptr,
       nullptr},
      {"padlockkey", &Detection::Havepadlockkey, &Detection::InHandPadlockKey, &Detection::NewPadLockKey, nullptr,
       nullptr},
      {"boatsteering", &Detection::Haveboatsteering, &Detection::InHandBoatSteering, &Detection::NewBoatSteering,
       nullptr, nullptr},
      {"boatkey", &Detection::Haveboatkey, &Detection::InHandBoatKey, &Detection::NewBoatKey, nullptr, nullptr},
      {"weaponkey", &Detection::Haveweaponkey, &Detection::InHandWeaponKey, &Detection::NewWeaponKey, nullptr,
       nullptr},
      {"tasergun", &Detection::Havetasergun, &Detection::InHandTaserGun, &Detection::NewTaserGun,
       &Detection::ArmTaserGun, nullptr},
      {"securitykey", &Detection::Havesecuritykey, &Detection::InHandSecurityKey, &Detection::NewSecurityKey,
       nullptr, nullptr},
      {"cuttingkey", &Detection::Havecuttingkey, &Detection::InHandCuttingKey, &Detection::NewCuttingKey, nullptr,
       nullptr},
      {"shotgun", &Detection::Haveshotgun, &Detection::InHandShotGun, &Detection::NewShotGun,
       &Detection::ArmShotGun, &Detection::DisarmShotGun},
      {"SecurityCode", &Detection::Havesecuritycode, &Detection::InHandSecurityCode, &Detection::NewSecurityCode,
       nullptr, nullptr},
      {"doorburwheel", &Detection::Havedoorwheel, &Detection::InHandDoorWheel, &Detection::NewDoorWheel, nullptr,
       nullptr},
      {"handle", &Detection::Havehandle, &Detection::InHandHandle, &Detection::NewHandle, nullptr, nullptr},
  }};
  return items;
}

// The tag dispatch, in the order in which tags are tried. Anything else resets the prompts.
const std::array<Detection::TagRoute, 37>& Detection::Routes() {
  static const std::array<TagRoute, 37> routes = [] {
    std::array<TagRoute, 37> r{};
    size_t n = 0;
    // 1-15: the carried items, in item order.
    for (int i = 0; i < kItemCount; ++i)
      r[n++] = {Items()[i].tag, [](Detection& d, int item) { d.PickUpItem(item); }, i};
    // 16-30: item-use targets and the Kanta door button.
    auto use = [](Detection& d, int target) { d.UseItemOnTarget(target); };
    r[n++] = {"StunGunBox", use, StunGunBox};
    r[n++] = {"padlock", use, Padlock};
    r[n++] = {"BoatBreaker", use, BoatBreaker};
    r[n++] = {"KantaDoorButton", [](Detection& d, int) { d.HitKantaDoorButton(); }};
    r[n++] = {"BoatSteeringBar", use, BoatSteeringBar};
    r[n++] = {"BoatSparkPlugBar", use, BoatSparkPlugBar};
    r[n++] = {"OilBar", use, OilBar};
    r[n++] = {"ChainLock", use, ChainLock};
    r[n++] = {"securitydoor", use, SecurityDoor};
    r[n++] = {"MainDoorPadlock", use, MainDoorPadlock};
    r[n++] = {"MainDoorChainLock", use, MainDoorChainLock};
    r[n++] = {"MainDoorPlanka", use, MainDoorPlanka};
    r[n++] = {"DegitalLock", use, DegitalLock};
    r[n++] = {"jalimaindoor", use, JaliMainDoor};
    r[n++] = {"MainDoorHandle", use, MainDoorHandle};
    // 31-37: interact-key targets. The main door counts only once every lock is open;
    // before that it is treated like any other tag.
    r[n++] = {"Lock", [](Detection& d, int) { d.HitLock(); }};
    r[n++] = {"Chest", [](Detection& d, int) { d.HitChest(); }};
    r[n++] = {"MainDoor", [](Detection& d, int) { d.HitMainDoor(); }, 0,
              [](const Detection& d) { return d.Unlock_all_Lock(); }};
    r[n++] = {"Door", [](Detection& d, int) { d.HitDoor(); }};
    r[n++] = {"Key", [](Detection& d, int) { d.HitKey(); }};
    r[n++] = {"Drawer", [](Detection& d, int) { d.HitDrawer(); }};
    r[n++] = {"InjectionGun", [](Detection& d, int) { d.HitInjectionGun(); }};
    return r;
  }();
  return routes;
}

// ---- Creation

void Detection::awake() {
  GameObject& player = game_object();
  charaCtrl = player.get_component<engine::CharacterController>();
  Instance = this;
  // Villain senses, hiding places and coins find the player by this tag.
  player.set_name("Player");
  player.set_tag("Player");

  if (!CrosshairTemplate) {
    engine::log_warning("No crosshair template found");
    engine::log_info("AAA");
  } else {
    GameObject& crosshair =
        world().instantiate(CrosshairTemplate, engine::Vec3(0.0f), engine::quat_identity());
    crosshair.transform().set_parent(&player, true);
    CrosshairInstance = crosshair;
  }

  DebugRayColor.a = Opacity;
  CurrentMode = world().service<engine::SettingsStore>().get_int(saved_keys::kCurrentMode, 0);
}

void Detection::on_destroy() {
  if (Instance == this) Instance = {};
}

// ---- Frame step

void Detection::update() {
  // The zone and the crosshair show what the previous frame's targeting found.
  DoorButtonController();
  AimAlertController();
  DropObjectDetector();
  CheckBoatPartsBool();

  // The interact zone emulates E while it is enabled, so this covers keyboard and touch.
  buttonHit = engine::Input::get_key(engine::Key::E);

  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;  // no view, nothing to aim at
  ray = camera->viewport_point_to_ray(engine::Vec3(0.5f, 0.5f, 0.0f));
  std::optional<engine::RaycastHit> found = world().service<engine::PhysicsWorld>().raycast(ray, Reach);
  if (!found || !found->collider) {
    // Nothing within reach: every prompt and request keeps its value.
    hit = {};
    return;
  }
  hit.collider = found->collider;
  hit.gameObject = &found->collider->game_object();
  hit.point = found->point;
  hit.distance = found->distance;
  Dispatch(found->collider->game_object());
  // The ray is kept in `ray` with DebugRayColor for a debug overlay; nothing is drawn in play.
}

void Detection::Dispatch(GameObject& target) {
  const std::string& tag = target.tag();
  for (const TagRoute& route : Routes()) {
    if (tag != route.tag) continue;
    if (route.applies && !route.applies(*this)) continue;
    route.handle(*this, route.arg);
    return;
  }
  ResetPrompts();
}

void Detection::ResetPrompts() {
  objectHit = false;
  aimAlert = false;
  HideNameOfPickItem();
  HideItemTellRequiredKey();
  SetActive(pickUpButton, false);
}

void Detection::DoorButtonController() {
  engine::TouchControls* controls = touchControll.get();
  if (!controls) return;
  engine::TouchZone* zone = controls->zone(kInteractZone);
  if (!zone) return;
  if (zone->shown() != objectHit) zone->set_shown(objectHit);
  zone->set_enabled(objectHit);
}

void Detection::AimAlertController() {
  GameObject* crosshair = CrosshairInstance.get();
  if (!crosshair || crosshair->transform().child_count() == 0) return;
  if (auto* image = crosshair->transform().child(0).game_object().get_component<engine::Image>())
    image->sprite = aimAlert ? greenAim : redAim;
}

// ---- Carried items

int Detection::CarriedItemIndex() const {
  for (int i = 0; i < kItemCount; ++i)
    if (IsCarried(i)) return i;
  return -1;
}

void Detection::PickUpItem(int item) {
  if (hit.distance > kPickRange) return;
  SetActive(pickUpButton, true);
  aimAlert = true;
  SetNameChild(item, true);
  if (!pickUp) return;

  pickUp = false;
  if (GameObject* target = hit.gameObject.get()) engine::destroy(*target);
  const CarriedItem& row = Items()[item];
  SetActive(this->*row.inHand, true);
  this->*row.flag = true;
  if (row.onPickUp) (this->*row.onPickUp)();
  SetActive(dropObjectButton, true);
  SetNameChild(item, false);
  PlayIfSilent(ObjectPickSound);

  // Swap: the item carried before goes down at the drop point; the drop button stays.
  for (int other = 0; other < kItemCount; ++other) {
    if (other != item && IsCarried(other)) {
      DropItem(other);
      break;
    }
  }
}

void Detection::DropItem(int item) {
  const CarriedItem& row = Items()[item];
  SetActive(this->*row.inHand, false);
  this->*row.flag = false;
  if (row.onDrop) (this->*row.onDrop)();
  const engine::Template& copy = this->*row.worldTemplate;
  if (!copy) return;
  const engine::Transform& at = dropPoint ? dropPoint->transform() : transform();
  world().instantiate(copy, at.position(), at.rotation());
}

void Detection::DropObjectDetector() {
  if (!dropObject) return;
  // The request is served or dropped here, never left pending: a press with empty hands must
  // not throw away the next item picked up.
  dropObject = false;
  int item = CarriedItemIndex();
  if (item < 0) return;
  DropItem(item);
  SetActive(dropObjectButton, false);
}

void Detection::UseUpItem(int item) {
  const CarriedItem& row = Items()[item];
  SetActive(this->*row.inHand, false);
  this->*row.flag = false;
  // Nothing is in hand any more, so there is nothing to drop.
  SetActive(dropObjectButton, false);
}

void Detection::ArmTaserGun() {
  SetActive(TaserBullet_Loaded, true);
  SetActive(BtnShotPlayer, true);
}

void Detection::ArmShotGun() { SetActive(BtnShotPlayer, true); }

void Detection::DisarmShotGun() { SetActive(BtnShotPlayer, false); }

// ---- Prompts

void Detection::SetNameChild(int index, bool active) {
  GameObject* panel = PlayerPickItemNamePanel.get();
  if (!panel || index < 0 || index >= panel->transform().child_count()) return;
  panel->transform().child(index).game_object().set_active(active);
}

void Detection::ShowNameOfPickItem(int index) { SetNameChild(index, true); }

void Detection::HideNameOfPickItem() { DeactivateChildren(PlayerPickItemNamePanel); }

void Detection::HideItemTellRequiredKey() { DeactivateChildren(ItemTellAboutRequiredKey); }

void Detection::PlayIfSilent(const engine::ClipRef& clip) {
  engine::AudioSource* source = speaker.get();
  if (!source || !clip || source->is_playing()) return;
  source->play_one_shot(clip);
}

// ---- Lock, door and weapon targets
// Not handled yet: each takes its hit and ends the dispatch without changing anything.

void Detection::UseItemOnTarget(int target) {}
void Detection::HitKantaDoorButton() {}
void Detection::HitLock() {}
void Detection::HitChest() {}
void Detection::HitMainDoor() {}
void Detection::HitDoor() {}
void Detection::HitKey() {}
void Detection::HitDrawer() {}
void Detection::HitInjectionGun() {}

// No door lock controller is wired yet, so no lock is known to be open.
bool Detection::Unlock_all_Lock() const { return false; }

void Detection::CheckBoatPartsBool() {}
