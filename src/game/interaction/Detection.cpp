#include "game/interaction/Detection.h"
#include "engine/core/StateHash.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/kits/TouchControls.h"
#include "engine/kits/TouchZone.h"
#include "engine/physics/Physics.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "game/avatar/Door.h"
#include "game/avatar/DoorLockController.h"
#include "game/flow/BoatRun.h"
#include "game/interaction/ItemUseTable.h"
#include "state/Preferences.h"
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

// Ranges (inclusive) of the targets that are not item uses.
constexpr float kKantaButtonRange = 2.0f;
constexpr float kKeyRange = 4.0f;
constexpr float kLockRange = 3.0f;
constexpr float kMainDoorRange = 1.0f;
constexpr float kDoorZoneRange = 1.0f;
constexpr float kDrawerRange = 1.5f;
// The Kanta door button stays out of the ray this long after a press; its alert copy lives as long.
constexpr float kKantaButtonPause = 3.0f;
// Coins in a chest.
constexpr int kChestCoins = 500;

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->set_active(active);
}

void EnableAnimator(GameObject* object) {
  if (!object) return;
  if (auto* machine = object->get_component<engine::Animator>()) machine->set_enabled(true);
}
void EnableAnimator(const Ref<GameObject>& object) { EnableAnimator(object.get()); }

void SetChildActive(GameObject* parent, int index, bool active) {
  if (!parent || index < 0 || index >= parent->transform().child_count()) return;
  parent->transform().child(index).game_object().set_active(active);
}

void PlayAnimation(GameObject* object) {
  if (!object) return;
  if (auto* animation = object->get_component<engine::Animation>()) animation->play();
}

// The rigid body of a hit lock or plank: the object's own, else the one its collider belongs to.
engine::RigidBody* BodyOf(const DetectionHit& hit) {
  if (GameObject* o = hit.gameObject.get())
    if (auto* body = o->get_component<engine::RigidBody>()) return body;
  if (engine::Collider* c = hit.collider.get()) return c->attached_rigidbody();
  return nullptr;
}

// ---- Effects of the item-use targets, on what the ray hit.

void ReleaseHitBody(Detection& d) {
  if (engine::RigidBody* body = BodyOf(d.hit)) body->set_is_kinematic(false);
}
// Only the collider goes: the object stays in view but can no longer be aimed at.
void DestroyHitCollider(Detection& d, float delay = 0.0f) {
  if (engine::Collider* c = d.hit.collider.get()) engine::destroy(*c, delay);
}
void DestroyHitObject(Detection& d, float delay = 0.0f) {
  if (GameObject* o = d.hit.gameObject.get()) engine::destroy(*o, delay);
}
// A boat bar shows the attached part (child 0) in place of the empty mount (child 1).
void AttachBoatPart(Detection& d) {
  SetChildActive(d.hit.gameObject.get(), 0, true);
  SetChildActive(d.hit.gameObject.get(), 1, false);
  DestroyHitCollider(d);
}

// What each item-use target does once its item is used on it, by UseTarget. Which item it takes,
// its range, its flag and its sound are in ItemUseTable.
using UseEffect = void (*)(Detection&);
const std::array<UseEffect, Detection::kUseTargetCount>& UseEffects() {
  using D = Detection;
  static const std::array<UseEffect, D::kUseTargetCount> effects{{
      // StunGunBox
      [](D& d) {
        EnableAnimator(d.hit.gameObject);
        DestroyHitCollider(d);
      },
      // padlock
      [](D& d) {
        ReleaseHitBody(d);
        EnableAnimator(d.Boat_Breaker_LockerDoor);
        DestroyHitCollider(d, 5.0f);
      },
      // BoatBreaker: the collider stays, so it shows its need prompt again.
      [](D& d) {
        EnableAnimator(d.hit.gameObject);
        if (GameObject* gate = d.BoatFrontGateLock.get())
          if (auto* source = gate->get_component<engine::AudioSource>()) source->set_enabled(true);
      },
      // BoatSteeringBar
      AttachBoatPart,
      // BoatSparkPlugBar
      AttachBoatPart,
      // OilBar: the fuel gauge takes over (and sets the fuel flag when full).
      [](D& d) {
        SetActive(d.Boat_OilFill_Panel, true);
        SetActive(d.GPButtons, false);
        SetActive(d.PlayerStick, false);
        DestroyHitCollider(d);
      },
      // ChainLock
      [](D& d) {
        ReleaseHitBody(d);
        EnableAnimator(d.WoodenboxLockVindPivot);
      },
      // securitydoor
      [](D& d) { EnableAnimator(d.hit.gameObject); },
      // MainDoorPadlock
      [](D& d) {
        ReleaseHitBody(d);
        DestroyHitCollider(d, 3.0f);
      },
      // MainDoorChainLock
      [](D& d) {
        ReleaseHitBody(d);
        DestroyHitCollider(d, 3.0f);
      },
      // MainDoorPlanka
      [](D& d) {
        ReleaseHitBody(d);
        DestroyHitCollider(d, 3.0f);
      },
      // DegitalLock
      [](D& d) { DestroyHitObject(d); },
      // jalimaindoor
      [](D& d) {
        DestroyHitObject(d, 0.1f);
        SetActive(d.RotatingDoorWheel, true);
        SetActive(d.MianDoorJaliLock, false);
      },
      // MainDoorHandle
      [](D& d) {
        SetActive(d.MainDoorAttachedHandle, true);
        DestroyHitObject(d, 0.1f);
      },
  }};
  return effects;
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
    r[n++] = {ItemUseTable::Rules()[StunGunBox].tag, use, StunGunBox};
    r[n++] = {ItemUseTable::Rules()[Padlock].tag, use, Padlock};
    r[n++] = {ItemUseTable::Rules()[BoatBreaker].tag, use, BoatBreaker};
    r[n++] = {"KantaDoorButton", [](Detection& d, int) { d.HitKantaDoorButton(); }};
    r[n++] = {ItemUseTable::Rules()[BoatSteeringBar].tag, use, BoatSteeringBar};
    r[n++] = {ItemUseTable::Rules()[BoatSparkPlugBar].tag, use, BoatSparkPlugBar};
    r[n++] = {ItemUseTable::Rules()[OilBar].tag, use, OilBar};
    r[n++] = {ItemUseTable::Rules()[ChainLock].tag, use, ChainLock};
    r[n++] = {ItemUseTable::Rules()[SecurityDoor].tag, use, SecurityDoor};
    r[n++] = {ItemUseTable::Rules()[MainDoorPadlock].tag, use, MainDoorPadlock};
    r[n++] = {ItemUseTable::Rules()[MainDoorChainLock].tag, use, MainDoorChainLock};
    r[n++] = {ItemUseTable::Rules()[MainDoorPlanka].tag, use, MainDoorPlanka};
    r[n++] = {ItemUseTable::Rules()[DegitalLock].tag, use, DegitalLock};
    r[n++] = {ItemUseTable::Rules()[JaliMainDoor].tag, use, JaliMainDoor};
    r[n++] = {ItemUseTable::Rules()[MainDoorHandle].tag, use, MainDoorHandle};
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
  // The boat escape takes the player object out of play: nothing more to aim at.
  if (!is_active_and_enabled()) return;

  // The button "Interact" follows the player's bindings (keys, pad); the interact zone holds it
  // too while it is enabled, so this covers keyboard, pad and touch.
  buttonHit = engine::Input::get_button("Interact");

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
  HideNameOfKey();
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
  ShowNameOfPickItem(item);
  if (!pickUp) return;

  pickUp = false;
  // A second item of the kind in hand (the two cutting keys, the two padlock keys): the one
  // carried goes down as in a swap, or the game would lose it while keeping a single flag.
  const bool sameKind = IsCarried(item);
  if (GameObject* target = hit.gameObject.get()) engine::destroy(*target);
  const CarriedItem& row = Items()[item];
  SetActive(this->*row.inHand, true);
  this->*row.flag = true;
  if (row.onPickUp) (this->*row.onPickUp)();
  SetActive(dropObjectButton, true);
  SetNameChild(item, false);
  PlayIfSilent(ObjectPickSound);

  // Swap: the item carried before goes down at the drop point; the drop button stays.
  if (sameKind) DropCopy(item);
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
  DropCopy(item);
}

void Detection::DropCopy(int item) {
  const CarriedItem& row = Items()[item];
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

void Detection::ShowNameOfPickItem(int index) {
  // One name at a time: turning straight from one item in reach to another (or from a key)
  // leaves no stale name behind.
  GameObject* panel = PlayerPickItemNamePanel.get();
  if (panel) {
    engine::Transform& names = panel->transform();
    for (int i = 0; i < names.child_count(); ++i) names.child(i).game_object().set_active(i == index);
  }
  HideNameOfKey();
}

void Detection::ShowNameOfKey(int index) {
  HideNameOfPickItem();
  if (DoorLockController* locks = doorController.get()) locks->ShowNameOfKey(index);
}

void Detection::HideNameOfKey() {
  if (DoorLockController* locks = doorController.get()) locks->HideNameOfKey();
}

void Detection::HideNameOfPickItem() { DeactivateChildren(PlayerPickItemNamePanel); }

void Detection::HideItemTellRequiredKey() { DeactivateChildren(ItemTellAboutRequiredKey); }

void Detection::PlayIfSilent(const engine::ClipRef& clip) {
  engine::AudioSource* source = speaker.get();
  if (!source || !clip || source->is_playing()) return;
  source->play_one_shot(clip);
}

// ---- Item-use targets

void Detection::UseItemOnTarget(int target) {
  if (target < 0 || target >= kUseTargetCount) return;
  const ItemUseTable::Rule& rule = ItemUseTable::Rules()[target];
  if (hit.distance > rule.range) return;
  GameObject* prompts = ItemTellAboutRequiredKey.get();
  const int need = 2 * target;
  const int use = need + 1;
  aimAlert = true;
  SetChildActive(prompts, need, true);
  if (!IsCarried(rule.item)) return;

  SetChildActive(prompts, need, false);
  SetChildActive(prompts, use, true);
  SetActive(pickUpButton, true);
  if (!pickUp) return;

  pickUp = false;
  // A spent item leaves nothing in hand, so the drop button goes too.
  if (rule.usedUp) UseUpItem(rule.item);
  if (rule.flag) this->*rule.flag = true;
  SetChildActive(prompts, use, false);
  used_[target] = true;
  if (rule.sound) PlayIfSilent(GenericOpen);
  UseEffects()[target](*this);
  if (rule.hidesStunBoxDrop) SetActive(StunBoxdropButton, false);
}

// ---- Kanta door button

void Detection::HitKantaDoorButton() {
  if (hit.distance > kKantaButtonRange) return;
  aimAlert = true;
  SetActive(pickUpButton, true);
  if (!pickUp) return;

  pickUp = false;
  GameObject* button = hit.gameObject.get();
  if (!button) return;
  PlayIfSilent(KantaDoorSound);
  PlayAnimation(button);
  // With its collider off the ray passes through the button, so it cannot be pressed again
  // until the routine turns it back on.
  engine::Collider* collider = button->get_component<engine::BoxCollider>();
  if (!collider) collider = hit.collider.get();
  if (collider) collider->set_enabled(false);
  if (KantaDoorAlertObject) {
    const engine::Transform& at = KantaDoorAlertPoint ? KantaDoorAlertPoint->transform() : button->transform();
    GameObject& alert = world().instantiate(KantaDoorAlertObject, at.position(), at.rotation());
    engine::destroy(alert, kKantaButtonPause);
  }
  if (collider) KantaDoorButtonColOff(collider);
  GameObject* parts = KantaDoorParent.get();
  for (int i = 0; i < 2 && parts && i < parts->transform().child_count(); ++i)
    PlayAnimation(&parts->transform().child(i).game_object());
}

void Detection::KantaDoorButtonColOff(Ref<engine::Collider> buttonCollider) {
  invoke(
      [buttonCollider] {
        if (engine::Collider* c = buttonCollider.get()) c->set_enabled(true);
      },
      kKantaButtonPause);
}

// ---- Indexed keys and locks of the door lock controller

int Detection::LockIndexOf(GameObject& object) {
  const std::string& name = object.name();
  const DoorLockController* locks = doorController.get();
  const size_t count = locks ? std::min(locks->DoorCon.size(), Keys.size()) : 0;
  unsigned value = 0;
  const char* end = name.data() + name.size();
  auto [stop, error] = std::from_chars(name.data(), end, value);
  if (!name.empty() && error == std::errc() && stop == end && value < count) return static_cast<int>(value);
  // Logged once while the same object stays in view, not every frame.
  if (badLockName_.get() != &object) {
    badLockName_ = object;
    std::string range = count == 0 ? std::string("there are no locks")
                                   : "0 to " + std::to_string(count - 1);
    engine::log_error(object.tag() + " \"" + name + "\": the name is not the index of a lock (" + range + ")");
  }
  return -1;
}

void Detection::HitKey() {
  GameObject* key = hit.gameObject.get();
  if (!key) return;
  // A misnamed key is no key at any distance, like a misnamed lock.
  int index = LockIndexOf(*key);
  if (index < 0) {
    ResetPrompts();
    return;
  }
  if (hit.distance > kKeyRange) return;
  aimAlert = true;
  KeyController(*key, index);
}

void Detection::KeyController(GameObject& key, int index) {
  DoorLockController* locks = doorController.get();
  if (!locks || index < 0 || index >= static_cast<int>(std::min(locks->DoorCon.size(), Keys.size()))) return;
  objectHit = true;
  // A key is named by its own label: the item names count carried items, and item i is not
  // the key of lock i.
  ShowNameOfKey(index);
  if (!buttonHit) return;
  key.set_active(false);
  locks->DoorCon[index].keyPick = true;
  SetActive(Keys[index], true);
  // Taken, like a picked-up item: its name goes with it.
  locks->HideNameOfKey();
}

void Detection::HitLock() {
  GameObject* lock = hit.gameObject.get();
  if (!lock) return;
  int index = LockIndexOf(*lock);
  if (index < 0) {
    ResetPrompts();
    return;
  }
  // Green at any distance, even before its key is found.
  aimAlert = true;
  if (hit.distance > kLockRange) return;
  DoorLockController& locks = *doorController;
  if (!locks.DoorCon[index].keyPick) return;
  objectHit = true;
  if (!buttonHit) return;
  SetActive(Keys[index], false);
  locks.Unlock(index);
  locks.DropLock(BodyOf(hit));
}

bool Detection::Unlock_all_Lock() const {
  const DoorLockController* locks = doorController.get();
  if (!locks || locks->DoorCon.empty()) return false;
  return std::all_of(locks->DoorCon.begin(), locks->DoorCon.end(),
                     [](const keyController& entry) { return entry.lockUnlock; });
}

// ---- Chest, doors and drawers

void Detection::HitChest() {
  objectHit = true;
  if (!buttonHit) return;
  GameObject* chest = hit.gameObject.get();
  if (!chest) return;
  Preferences& prefs = Preferences::Instance();
  prefs.Coins(prefs.Coins() + kChestCoins);
  // Gone from the ray at once, so holding E cannot pay twice.
  chest->set_active(false);
}

void Detection::HitMainDoor() {
  aimAlert = true;
  if (hit.distance > kMainDoorRange) return;
  objectHit = true;
  DoorOpen_Close();
}

void Detection::HitDoor() {
  aimAlert = true;
  DoorOpen_Close();
}

void Detection::DoorOpen_Close() {
  objectHit = hit.distance <= kDoorZoneRange;
  GameObject* target = hit.gameObject.get();
  Door* door = target ? target->get_component<Door>() : nullptr;
  if (!buttonHit || !door) return;
  if (!door->RotationPending) PlayIfSilent(doorOpenSound);
  // Every held frame starts a move; the door keeps overlapping moves heading the same way.
  start_routine(door->Move());
}

bool Detection::DrawerOpen(const engine::Animator& machine) const {
  return machine.current_state_name(0) == "Drawer_Open";
}

void Detection::Drawer_Open(engine::Animator& machine) {
  PlayIfSilent(DrawOpenSound);
  machine.set_bool("off", false);
  machine.set_bool("on", true);
}

void Detection::HitDrawer() {
  if (hit.distance > kDrawerRange) return;
  GameObject* drawer = hit.gameObject.get();
  engine::Animator* machine = drawer ? drawer->get_component<engine::Animator>() : nullptr;
  aimAlert = true;
  objectHit = true;
  if (!buttonHit || !machine || DrawerOpen(*machine)) return;
  Drawer_Open(*machine);
  // An opened drawer is never aimed at again.
  if (engine::Collider* c = hit.collider.get()) engine::destroy(*c);
}

// The injection gun and the shots are in DetectionWeapons.cpp.

// ---- Escapes

void Detection::CheckBoatPartsBool() {
  // The boat is tested first: once it runs, the player is gone and nothing else is checked.
  if (IsBoatSteeringAttached && IsBoatSparkPlugAttached && IsBoatOilFilledAttached && IsBoatKeyAttached) {
    if (GameObject* boat = Running_Boat.get()) {
      if (auto* run = boat->get_component<BoatRun>()) run->set_enabled(true);
      SetChildActive(boat, 0, true);
    }
    SetActive(GPButtons, false);
    SetActive(MainCamera, false);
    // The player leaves play before the cutscene starts; this also ends this component's frame
    // steps, so the escape runs once.
    game_object().set_active(false);
    SetActive(pickUpButton, false);
    SetActive(PlayerStick, false);
    EnableAnimator(BoatFrontGateLock);
    SetActive(BoatLevelComCutScene, true);
    engine::RenderSettings::set_fog(false);
    return;
  }

  const bool doorDone =
      IsMainDoorPadLockUnlocked && IsMainDoorPlankaUnlocked && IsMainDoorHandleAttached && IsMainDoorJaliUnlocked;
  // Mode 0 shows the house's extra locks, so the code and the chain are needed there too.
  const bool extrasDone = CurrentMode != 0 || (IsMainDoorCodeAttached && IsMainDoorCahinUnlocked);
  if (!doorDone || !extrasDone) return;
  EnableAnimator(MainDoorAttachedHandle);
  SetActive(MainDoorUnlocked, true);
  SetActive(MainDoorLocked, false);
  SetActive(MainDoorAttachedHandle, false);
  engine::RenderSettings::set_fog(false);
}

void Detection::hash_state(engine::StateHasher& h) const {
  // The carried items, then the two exits' assemblies: one word each, a bit per flag.
  const bool items[] = {Havecrowbar,      Havevas,         Havegascan,      Havesparkplug,    Havepadlockkey,
                        Haveboatsteering, Haveboatkey,     Haveweaponkey,   Havetasergun,     Havesecuritykey,
                        Havecuttingkey,   Haveshotgun,     Havesecuritycode, Havedoorwheel,   Havehandle,
                        injectionPick};
  const bool exits[] = {IsBoatSteeringAttached,   IsBoatSparkPlugAttached,  IsBoatOilFilledAttached,
                        IsBoatKeyAttached,        IsMainDoorPadLockUnlocked, IsMainDoorPlankaUnlocked,
                        IsMainDoorHandleAttached, IsMainDoorJaliUnlocked,   IsMainDoorCodeAttached,
                        IsMainDoorCahinUnlocked};
  uint64_t bits = 0;
  for (bool b : items) bits = (bits << 1) | (b ? 1u : 0u);
  for (bool b : exits) bits = (bits << 1) | (b ? 1u : 0u);
  h.add(bits);
}
