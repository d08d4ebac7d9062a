/*
 * Builds one complete world for a Detection test and returns a DetectionScene, a bundle of refs
 * through which the test places targets and reads what became visible. BuildDetectionScene creates
 * the objects inside a build scope, wires them into the component's fields and the bundle, and
 * starts the prompts hidden, so that a prompt seen later was switched on during the test. ItemRows
 * ties an item index to a tag, a flag, an in-hand object and a template, and builder, counters and
 * tests share that index. A test then puts a box on the aim line, steps the world and asks the
 * query helpers. The bundle only points at the world, which must outlive it.
 */
#pragma once
// A small scene for Detection: the player (with Detection, a character controller and a
// speaker), its camera tagged "MainCamera" looking along +Z from the origin, the prompt panels
// and buttons, the interact touch zone, in-hand objects and world templates of the fifteen
// carried items, the lock and exit objects (door lock controller with three locks, their key
// views and key-name labels, boat and main-door parts, Kanta door, sounds), and boxes that tests put on the aim
// line at chosen distances. Everything but those boxes lies off the aim line.
#include <array>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/kits/TouchControls.h"
#include "engine/kits/TouchZone.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/avatar/DoorLockController.h"
#include "game/flow/BoatRun.h"
#include "game/interaction/Detection.h"
#include "support/TestWorld.h"

namespace detection_test {

// One row of the carried-item table as the game defines it, written out independently of the
// component's own table so that a wrong tag, flag or object in it shows.
struct ItemRow {
  const char* tag;
  // This and the next two fields are pointers to members: they name a field of the class, not of
  // one object, so a row is applied to a given component with `d.*row.flag` and one table serves
  // every world a test builds.
  bool Detection::*flag;
  engine::Ref<engine::GameObject> Detection::*inHand;
  engine::Template Detection::*worldTemplate;
};

// The position of a row is the item's index and must agree with the index Detection uses, since
// tests pass the same number to IsCarried and to the name panel. For example, row 10 is
// "cuttingkey". Too many rows do not compile, but a row left out at the end would, and would leave
// null member pointers behind.
inline const std::array<ItemRow, Detection::kItemCount>& ItemRows() {
  static const std::array<ItemRow, Detection::kItemCount> rows{{
      {"CrowBar", &Detection::Havecrowbar, &Detection::InHandCrowBar, &Detection::NewCrowBar},
      {"vas", &Detection::Havevas, &Detection::InHandVas, &Detection::NewVas},
      {"gascan", &Detection::Havegascan, &Detection::InHandGasCan, &Detection::NewGasCan},
      {"sparkplug", &Detection::Havesparkplug, &Detection::InHandSparkPlug, &Detection::NewSparkPlug},
      {"padlockkey", &Detection::Havepadlockkey, &Detection::InHandPadlockKey, &Detection::NewPadLockKey},
      {"boatsteering", &Detection::Haveboatsteering, &Detection::InHandBoatSteering, &Detection::NewBoatSteering},
      {"boatkey", &Detection::Haveboatkey, &Detection::InHandBoatKey, &Detection::NewBoatKey},
      {"weaponkey", &Detection::Haveweaponkey, &Detection::InHandWeaponKey, &Detection::NewWeaponKey},
      {"tasergun", &Detection::Havetasergun, &Detection::InHandTaserGun, &Detection::NewTaserGun},
      {"securitykey", &Detection::Havesecuritykey, &Detection::InHandSecurityKey, &Detection::NewSecurityKey},
      {"cuttingkey", &Detection::Havecuttingkey, &Detection::InHandCuttingKey, &Detection::NewCuttingKey},
      {"shotgun", &Detection::Haveshotgun, &Detection::InHandShotGun, &Detection::NewShotGun},
      {"SecurityCode", &Detection::Havesecuritycode, &Detection::InHandSecurityCode, &Detection::NewSecurityCode},
      {"doorburwheel", &Detection::Havedoorwheel, &Detection::InHandDoorWheel, &Detection::NewDoorWheel},
      {"handle", &Detection::Havehandle, &Detection::InHandHandle, &Detection::NewHandle},
  }};
  return rows;
}

// Name of the copy a drop of item `item` makes.
inline std::string DroppedName(int item) { return std::string("Dropped ") + ItemRows()[item].tag; }

// Choices that have to be fixed before the component is created. The defaults give a scene with a
// crosshair at full opacity; a test overrides single fields with designated initializers.
struct SceneOptions {
  bool crosshair = true;
  float opacity = 1.0f;
};

// The refs turn false once their object is destroyed, which lets a test ask whether something is
// gone without touching freed memory.
struct DetectionScene {
  engine::World* world = nullptr;
  engine::Ref<Detection> det;
  engine::Ref<engine::GameObject> player, camera, namePanel, requiredPanel, pickUpButton, dropButton,
      shotButton, taserDart, dropPoint;
  engine::Ref<engine::AudioSource> speaker;
  engine::Ref<engine::CharacterController> controller;
  engine::Ref<engine::TouchZone> interactZone;
  engine::ClipRef pickSound;
  // Same order as ItemRows, so one index picks the tag, the flag and the object in hand.
  std::array<engine::Ref<engine::GameObject>, Detection::kItemCount> inHand;

  // Locks and exits.
  static constexpr int kLocks = 3;
  engine::Ref<DoorLockController> locks;
  std::array<engine::Ref<engine::GameObject>, kLocks> keyViews;  // Detection::Keys
  engine::Ref<engine::GameObject> keyNamePanel;                  // child i names the key of lock i
  engine::Ref<engine::GameObject> lockerDoor, woodenboxPivot, boatGate, oilPanel, gpButtons, stick, runningBoat,
      boatCutScene, kantaParent, kantaAlertPoint, jaliLock, doorWheel, attachedHandle, mainDoorLocked,
      mainDoorUnlocked, stunBoxDrop;
  engine::ClipRef genericOpen, kantaSound, doorSound, drawerSound;

  // Asks about the component's enabled switch, not about the object's visibility. A missing object
  // or a missing Animator counts as off.
  static bool animatorOn(const engine::Ref<engine::GameObject>& o) {
    auto* a = o ? o->get_component<engine::Animator>() : nullptr;
    return a && a->enabled();
  }

  // A destroyed or unset object reads as not active, so a false result alone does not prove that
  // the object still exists.
  bool active(const engine::Ref<engine::GameObject>& o) const { return o && o->active_self(); }
  bool nameShown(int i) const { return namePanel->transform().child(i).game_object().active_self(); }
  // Counts over all children so that a test can catch an old name left standing beside the right
  // one, which nameShown for a single index would miss.
  int namesShown() const {
    int n = 0;
    for (int i = 0; i < namePanel->transform().child_count(); ++i) n += nameShown(i) ? 1 : 0;
    return n;
  }
  bool keyNameShown(int i) const { return keyNamePanel->transform().child(i).game_object().active_self(); }
  int keyNamesShown() const {
    int n = 0;
    for (int i = 0; i < keyNamePanel->transform().child_count(); ++i) n += keyNameShown(i) ? 1 : 0;
    return n;
  }
  int requiredShown() const {
    int n = 0;
    for (int i = 0; i < requiredPanel->transform().child_count(); ++i)
      n += requiredPanel->transform().child(i).game_object().active_self() ? 1 : 0;
    return n;
  }
  // Reads the flags alone. A test that also cares about the visible objects has to check inHand,
  // as the two could disagree. The `get()` is there because `->*` needs a plain pointer.
  int carriedCount() const {
    int n = 0;
    for (const ItemRow& r : ItemRows()) n += (det.get()->*r.flag) ? 1 : 0;
    return n;
  }
  // Relies on the image sitting on the first child of the crosshair. Call it only in a scene built
  // with a crosshair, because the instance is dereferenced without a check.
  engine::Image* aimImage() const {
    return det->CrosshairInstance->transform().child(0).game_object().get_component<engine::Image>();
  }

  // A 0.5-unit box tagged `tag`, its front face `distance` ahead of the camera on the aim line.
  engine::GameObject& Box(const std::string& tag, float distance) {
    engine::GameObject& box = world->create(tag + " box");
    box.set_tag(tag);
    box.add_component<engine::BoxCollider>().set_size(engine::Vec3(0.5f));
    Aim(box, distance);
    return box;
  }
  static void Aim(engine::GameObject& box, float distance) {
    // The position is the box's centre, so half of its 0.5 depth is added: for a distance of 1.5
    // the centre goes to 1.75 and the front face lies at 1.5. This holds because the camera stands
    // at the origin and the box is not rotated. All three coordinates are set, so a box that was
    // moved away comes back onto the line.
    box.transform().set_position(engine::Vec3(0.0f, 0.0f, distance + 0.25f));
  }
  // Moves the box off the ray but keeps it alive, so the same box can be aimed at again.
  static void Away(engine::GameObject& box) { box.transform().set_position(engine::Vec3(50.0f, 0.0f, 0.0f)); }
};

inline DetectionScene BuildDetectionScene(engine::World& w, const SceneOptions& options = {}) {
  using namespace engine;
  DetectionScene s;
  s.world = &w;
  // Detection reads its settings and makes its crosshair on creation, yet its fields are filled in
  // after add_component below. Holding this scope until the function returns lets creation see the
  // finished fields; wiring done after it would come too late.
  auto scope = w.build_scope();

  // Deliberately neither named nor tagged "Player", so the creation test can tell that Detection
  // sets both.
  GameObject& player = w.create("Body");
  s.player = player;
  s.controller = &player.add_component<CharacterController>();
  s.speaker = &player.add_component<AudioSource>();
  GameObject& camera = w.create("Camera", &player);
  camera.set_tag("MainCamera");
  Camera& cam = camera.add_component<Camera>();
  cam.near_clip = 0.0f;  // rays start at the camera, so hit distances are the box distances
  s.camera = camera;

  auto makeHidden = [&](const std::string& name, GameObject* parent = nullptr) -> GameObject& {
    GameObject& o = w.create(name, parent);
    o.set_active(false);
    return o;
  };
  GameObject& names = w.create("Item names");
  // Children are created in index order because the helpers find a name by its child index.
  for (int i = 0; i < Detection::kItemCount; ++i) makeHidden("Name " + std::to_string(i), &names);
  GameObject& required = w.create("Required items");
  for (int i = 0; i < 28; ++i) makeHidden("Need " + std::to_string(i), &required);
  s.namePanel = names;
  s.requiredPanel = required;
  s.pickUpButton = makeHidden("Pick up");
  s.dropButton = makeHidden("Drop");
  s.shotButton = makeHidden("Shot");
  s.taserDart = makeHidden("Taser dart");
  GameObject& drop = w.create("Drop point");
  drop.transform().set_position(Vec3(3.0f, -0.5f, 1.0f));
  // The quarter turn makes the rotation of a dropped copy checkable: with an unrotated drop point,
  // a copy that ignored the rotation would look the same.
  drop.transform().set_rotation(quat_from_euler(Vec3(0.0f, 90.0f, 0.0f)));
  s.dropPoint = drop;

  GameObject& controls = w.create("Touch controls");
  TouchControls& touch = controls.add_component<TouchControls>();
  GameObject& zoneObject = w.create("Interact", &controls);
  TouchZone& zone = zoneObject.add_component<TouchZone>();
  zone.index = 5;
  zone.key = Key::E;
  s.interactZone = zone;

  Detection& d = player.add_component<Detection>();
  s.det = d;
  d.touchControll = touch;
  d.PlayerPickItemNamePanel = names;
  d.ItemTellAboutRequiredKey = required;
  d.pickUpButton = s.pickUpButton;
  d.dropObjectButton = s.dropButton;
  d.BtnShotPlayer = s.shotButton;
  d.TaserBullet_Loaded = s.taserDart;
  d.dropPoint = drop;
  d.speaker = s.speaker;
  // Silent clips still occupy a voice while they play, so sounds can be counted through
  // voice_count without real audio. This one lasts half a second, longer than a single test frame.
  s.pickSound = synth::silence("pick", 0.5f);
  d.ObjectPickSound = s.pickSound;
  d.redAim = Sprite::solid(Vec4(1, 0, 0, 1));
  d.greenAim = Sprite::solid(Vec4(0, 1, 0, 1));
  d.Opacity = options.opacity;
  // Leaving the template unset is how a test reaches the path without a crosshair.
  if (options.crosshair) {
    d.CrosshairTemplate = Template{"Crosshair", [](GameObject& root) {
                                     root.transform().set_position(Vec3(0.0f, 0.0f, 7.0f));
                                     GameObject& aim = root.world().create("Aim", &root);
                                     aim.add_component<Image>();
                                   }};
  }
  for (int i = 0; i < Detection::kItemCount; ++i) {
    const ItemRow& row = ItemRows()[i];
    GameObject& hand = makeHidden(std::string("In hand ") + row.tag, &camera);
    s.inHand[i] = hand;
    d.*row.inHand = hand;
    std::string tag = row.tag;
    // The copy gets a name to be found by and the item's tag, but no collider from this template.
    // The tag is captured by value as a string because the lambda outlives this loop pass.
    d.*row.worldTemplate = Template{DroppedName(i), [tag](GameObject& o) { o.set_tag(tag); }};
  }

  // ---- Locks and exits
  auto withAnimator = [&](const std::string& name, bool active = true) -> GameObject& {
    GameObject& o = w.create(name);
    // Starts switched off, so an enabled animator later means that something turned it on.
    o.add_component<Animator>().set_enabled(false);
    o.set_active(active);
    return o;
  };
  GameObject& lockObject = w.create("Door locks");
  DoorLockController& locks = lockObject.add_component<DoorLockController>();
  s.locks = locks;
  GameObject& keyNames = w.create("Key names");
  for (int i = 0; i < DetectionScene::kLocks; ++i) makeHidden("Key name " + std::to_string(i), &keyNames);
  s.keyNamePanel = locks.KeyNamePanel = keyNames;
  for (int i = 0; i < DetectionScene::kLocks; ++i) {
    // The keys lie far below the aim line; the shuffle shows them at their one place.
    keyController entry;
    GameObject& place = w.create("Key place " + std::to_string(i));
    place.transform().set_position(Vec3(-20.0f - 3.0f * i, -30.0f, 0.0f));
    // One place per key leaves the shuffle a single outcome, which keeps the scene the same in
    // every run.
    entry.keyPoints.push_back(place);
    entry.key = w.create("Key " + std::to_string(i));
    locks.DoorCon.push_back(entry);
    GameObject& view = makeHidden("Key view " + std::to_string(i), &camera);
    s.keyViews[i] = view;
    d.Keys.push_back(view);
  }
  d.doorController = locks;
  s.lockerDoor = d.Boat_Breaker_LockerDoor = withAnimator("Locker door");
  s.woodenboxPivot = d.WoodenboxLockVindPivot = withAnimator("Wooden box pivot");
  GameObject& gate = withAnimator("Boat gate lock");
  gate.add_component<AudioSource>().set_enabled(false);
  s.boatGate = d.BoatFrontGateLock = gate;
  s.oilPanel = d.Boat_OilFill_Panel = makeHidden("Fuel gauge");
  s.gpButtons = d.GPButtons = w.create("Game buttons");
  s.stick = d.PlayerStick = w.create("Stick");
  GameObject& boat = w.create("Running boat");
  // The component is present but disabled, so the boat stands still until something enables it.
  boat.add_component<BoatRun>().set_enabled(false);
  makeHidden("Boat driver", &boat);
  s.runningBoat = d.Running_Boat = boat;
  d.MainCamera = camera;
  s.boatCutScene = d.BoatLevelComCutScene = makeHidden("Boat cutscene");
  GameObject& kanta = w.create("Kanta door");
  for (int i = 0; i < 2; ++i) {
    Animation& part = w.create("Kanta part " + std::to_string(i), &kanta).add_component<Animation>();
    // Without this the parts could start moving by themselves, and a playing clip would no longer
    // show that the door was triggered.
    part.play_automatically = false;
    part.add_clip("Slide", 1.0f);
  }
  s.kantaParent = d.KantaDoorParent = kanta;
  GameObject& alertPoint = w.create("Kanta alert point");
  alertPoint.transform().set_position(Vec3(-4.0f, 0.0f, -6.0f));
  s.kantaAlertPoint = d.KantaDoorAlertPoint = alertPoint;
  // An empty template is enough: a copy can be recognised by its name.
  d.KantaDoorAlertObject = Template{"Kanta alert", [](GameObject&) {}};
  s.jaliLock = d.MianDoorJaliLock = w.create("Grille lock");
  s.doorWheel = d.RotatingDoorWheel = makeHidden("Door wheel");
  s.attachedHandle = d.MainDoorAttachedHandle = withAnimator("Attached handle", false);
  s.mainDoorLocked = d.MainDoorLocked = w.create("Main door locked");
  s.mainDoorUnlocked = d.MainDoorUnlocked = makeHidden("Main door unlocked");
  s.stunBoxDrop = d.StunBoxdropButton = w.create("Stun box drop");
  // The four clips are separate objects, so they can be told apart by identity although all are
  // silent.
  s.genericOpen = d.GenericOpen = synth::silence("open", 0.5f);
  s.kantaSound = d.KantaDoorSound = synth::silence("kanta", 0.5f);
  s.doorSound = d.doorOpenSound = synth::silence("door", 0.5f);
  s.drawerSound = d.DrawOpenSound = synth::silence("drawer", 0.5f);
  return s;
}

}  // namespace detection_test
