// The "GamePlay" scene: the house of the level file, the player, the villains, the game screen,
// and every game component placed and wired.
#include "scenes/GamePlayScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/kits/TouchControls.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Ui.h"
#include "game/avatar/DoorLockController.h"
#include "game/flow/CutSceneGameOver.h"
#include "game/flow/GameManager.h"
#include "game/interaction/Detection.h"
#include "game/villain/OrvellaControl.h"
#include "game/villain/OrvellaDetection.h"
#include "game/villain/OrvellaDetection2.h"
#include "scenes/GameHud.h"
#include "scenes/GameSounds.h"
#include "scenes/HouseBuilder.h"
#include "scenes/HudShortcuts.h"
#include "scenes/LevelData.h"
#include "scenes/PlayStart.h"
#include "scenes/WorldButton.h"

namespace scenes {

using namespace engine;

namespace {

std::filesystem::path& level_file_override() {
  static std::filesystem::path file;
  return file;
}
std::string& last_error() {
  static std::string error;
  return error;
}

// Eye height above the feet and the player's capsule.
constexpr float kEyeHeight = 1.6f;
constexpr float kBodyHeight = 1.7f;  // with a 0.3 step it still clears a 2.1 doorway
constexpr float kBodyRadius = 0.3f;

// The refusal screen: survives the load of the main menu and goes after a few seconds or a click.
class LevelErrorNotice : public Behaviour {
 public:
  float seconds = 8.0f;
  void update() override {
    seconds -= Time::unscaled_dt();
    if (seconds <= 0.0f || Input::get_mouse_button_down(0) || Input::back_pressed()) destroy(game_object());
  }
};

void show_level_error(World& w, const std::string& message) {
  GameObject& root = w.create("Level error");
  root.dont_destroy_on_load();
  root.add_component<Canvas>().sort_order = 100;
  root.add_component<LevelErrorNotice>();
  UiRect& box = ui_element(root, "Box");
  box.place({0.5f, 0.0f}, {0.0f, 30.0f}, {1180.0f, 150.0f});
  box.pivot = {0.5f, 0.0f};
  Image& face = box.game_object().add_component<Image>();
  face.sprite = Sprite::rounded_rect(64, 64, 12.0f);
  face.color = Vec4(0.25f, 0.02f, 0.02f, 0.92f);
  UiRect& t = ui_element(box.game_object(), "Message");
  t.stretch({20.0f, 12.0f}, {20.0f, 12.0f});
  Text& text = t.game_object().add_component<Text>();
  text.text = "The house cannot be loaded:\n" + message;
  text.font_size = 22;
  text.color = Vec4(1.0f, 0.9f, 0.85f, 1.0f);
}

GameObject& refuse(World& w, const std::string& message) {
  last_error() = message;
  log_error("Level refused: " + message);
  show_level_error(w, message);
  GameObject& camera = w.create("Main Camera");
  camera.set_tag("MainCamera");
  camera.add_component<Camera>();
  if (World::has_scene(kMenuSceneName)) w.load_scene(kMenuSceneName);
  return camera;
}

struct Player {
  Ref<GameObject> body, camera;
  Ref<Detection> detection;
};

// A villain of one character: legs, senses, a front camera (child 0) and, for the second senses
// variant, a warning (child 1).
GameObject& build_villain(World& w, GameObject& home, int character, const House& house, const Player& player,
                          const GameHud& hud, const GameSounds& sounds) {
  static const char* const kTags[] = {"Orvella", "ThadREK", "Nun", "Zombi", "Clown"};
  static const char* const kNames[] = {"Orvella", "Thadrek", "Nun", "Zombi", "Clown"};
  static const Vec4 kSkin[] = {{0.55f, 0.5f, 0.45f, 1}, {0.3f, 0.25f, 0.22f, 1}, {0.08f, 0.08f, 0.09f, 1},
                               {0.3f, 0.38f, 0.25f, 1}, {0.8f, 0.78f, 0.75f, 1}};
  static const Vec4 kCloth[] = {{0.25f, 0.05f, 0.05f, 1}, {0.12f, 0.1f, 0.08f, 1}, {0.05f, 0.05f, 0.06f, 1},
                                {0.2f, 0.22f, 0.15f, 1}, {0.6f, 0.1f, 0.1f, 1}};
  GameObject& v = w.create(kNames[character], &home);
  v.set_tag(kTags[character]);
  v.transform().set_position(house.villainStart);
  // Child 0: the front camera of the capture; child 1: the warning (second variant).
  GameObject& front = w.create("OrvellaFrontCam", &v);
  front.transform().set_local_position(Vec3(0.0f, 1.6f, 1.4f));
  front.transform().set_local_rotation(quat_from_euler(Vec3(8.0f, 180.0f, 0.0f)));
  front.add_component<Camera>().field_of_view = 55.0f;
  front.set_active(false);
  GameObject& warning = w.create("Warning", &v);
  GameObject& eyes = w.create("Eyes glow", &warning);
  eyes.transform().set_local_position(Vec3(0.0f, 1.65f, 0.2f));
  Light& glow = eyes.add_component<Light>(LightType::Point);
  glow.color = Vec3(1.0f, 0.1f, 0.05f);
  glow.intensity = 1.5f;
  glow.range = 3.0f;
  warning.set_active(false);
  // Body.
  GameObject& body = w.create("Body look", &v);
  body.transform().set_local_position(Vec3(0.0f, 0.9f, 0.0f));
  body.transform().set_local_scale(Vec3(0.55f, 0.7f, 0.4f));
  body.add_component<MeshRenderer>(PrimitiveType::Capsule, Material::of_color(kCloth[character]));
  GameObject& head = w.create("Head look", &v);
  head.transform().set_local_position(Vec3(0.0f, 1.72f, 0.0f));
  head.transform().set_local_scale(Vec3(0.3f, 0.34f, 0.3f));
  head.add_component<MeshRenderer>(PrimitiveType::Sphere, Material::of_color(kSkin[character]));
  for (float x : {-0.07f, 0.07f}) {
    GameObject& eye = w.create("Eye", &head);
    eye.transform().set_local_position(Vec3(x / 0.3f, 0.1f, 0.45f));
    eye.transform().set_local_scale(Vec3(0.15f));
    Material m = Material::of_color(0.9f, 0.85f, 0.7f);
    m.emission = Vec3(0.6f, 0.5f, 0.3f);
    eye.add_component<MeshRenderer>(PrimitiveType::Sphere, m);
  }

  NavAgent& agent = v.add_component<NavAgent>();
  agent.speed = OrvellaControl::kPatrolSpeed;
  agent.stopping_distance = 0.3f;
  Animator& anim = v.add_component<Animator>();
  anim.add_state("Idle", 1.0f, true);
  anim.add_state("Walk", 1.0f, true);
  anim.add_state("Run", 0.6f, true);
  anim.add_state("Attack", 0.8f, true);
  for (const char* p : {"idle", "isWalking", "isrun", "attack"}) anim.add_bool(p);
  anim.add_any_state_transition("Attack").when("attack");
  anim.add_transition("Idle", "Walk").when("isWalking");
  anim.add_transition("Idle", "Run").when("isrun");
  anim.add_transition("Walk", "Run").when("isrun");
  anim.add_transition("Walk", "Idle").when("idle");
  anim.add_transition("Run", "Idle").when("idle");
  anim.add_transition("Attack", "Idle").when("attack", false);
  AudioSource& source = v.add_component<AudioSource>();
  OrvellaControl& legs = v.add_component<OrvellaControl>();
  legs.wayPoints = house.wayPoints;
  SphereCollider& senses = v.add_component<SphereCollider>();
  senses.set_is_trigger(true);
  senses.set_radius(4.5f);
  senses.set_center(Vec3(0.0f, 1.0f, 0.0f));
  if (character <= 1) {
    OrvellaDetection& d = v.add_component<OrvellaDetection>();
    d.player = player.body;
    d.mainCam = player.camera;
    d.controll = hud.touchControls;
    d.OrvellaFrontCam = front;
    d.bloodScreen = hud.bloodScreen;
    d.orvellaLough = sounds.laughs;
    d.hardLoughing = sounds.hardLaugh;
    d.source = source;
  } else {
    OrvellaDetection2& d = v.add_component<OrvellaDetection2>();
    d.player = player.body;
    d.mainCam = player.camera;
    d.controll = hud.touchControls;
    d.bloodScreen = hud.bloodScreen;
    d.FPSPlayer = player.body;
    d.orvellaLough = sounds.laughs.empty() ? ClipRef() : sounds.laughs[0];
    d.hardLoughing = sounds.hardLaugh;
    d.source = source;
    d.source2 = v.add_component<AudioSource>();
  }
  v.set_active(false);
  return v;
}

Player build_player(World& w, const level::Level& lvl, const House& house, const GameHud& hud, const GameSounds& sounds) {
  Player p;
  GameObject& body = w.create("Body");
  body.transform().set_position(lvl.player_at + Vec3(0.0f, kBodyHeight / 2.0f + 0.05f, 0.0f));
  body.transform().set_rotation(quat_from_euler(Vec3(0.0f, lvl.player_yaw, 0.0f)));
  CharacterController& cc = body.add_component<CharacterController>();
  cc.set_height(kBodyHeight);
  cc.set_radius(kBodyRadius);
  cc.set_step_offset(0.3f);
  AudioSource& speaker = body.add_component<AudioSource>();
  GameObject& cam = w.create("Main Camera", &body);
  cam.set_tag("MainCamera");
  cam.transform().set_local_position(Vec3(0.0f, kEyeHeight - kBodyHeight / 2.0f, 0.0f));
  Camera& camera = cam.add_component<Camera>();
  camera.field_of_view = 62.0f;
  camera.near_clip = 0.05f;
  camera.clear_color = Vec4(lvl.environment.fog_color, 1.0f);
  cam.add_component<AudioListener>();
  GameObject& torch = w.create("Flashlight", &cam);
  torch.transform().set_local_position(Vec3(0.18f, -0.12f, 0.0f));
  Light& flash = torch.add_component<Light>(LightType::Spot);
  flash.color = Vec3(1.0f, 0.93f, 0.78f);
  flash.intensity = 2.4f;
  flash.range = 13.0f;
  flash.spot_angle = 48.0f;
  FirstPersonCharacter& fpc = body.add_component<FirstPersonCharacter>();
  fpc.camera = cam;
  fpc.walk_speed = 2.6f;
  p.body = body;
  p.camera = cam;

  // In-hand views, key views and the drop point.
  GameObject& hand = w.create("Hand", &cam);
  hand.transform().set_local_position(Vec3(0.28f, -0.26f, 0.55f));
  GameObject& drop = w.create("Drop point", &body);
  drop.transform().set_local_position(Vec3(0.0f, -0.2f, 0.6f));

  Detection& d = body.add_component<Detection>();
  p.detection = d;
  d.touchControll = hud.controls;
  d.CrosshairTemplate = hud.crosshair;
  d.redAim = Sprite::crosshair(32, 2.5f, 6.0f, Vec4(0.9f, 0.15f, 0.1f, 0.9f), true);
  d.greenAim = Sprite::crosshair(32, 2.5f, 6.0f, Vec4(0.2f, 0.95f, 0.3f, 1.0f), true);
  d.PlayerPickItemNamePanel = hud.itemNames;
  d.ItemTellAboutRequiredKey = hud.requiredItems;
  d.pickUpButton = hud.pickUp;
  d.dropObjectButton = hud.drop;
  d.dropPoint = drop;
  d.speaker = speaker;
  d.ObjectPickSound = sounds.pick;
  d.BtnShotPlayer = hud.shot;
  for (int i = 0; i < Detection::kItemCount; ++i) {
    GameObject& view = w.create("In hand", &hand);
    build_item_look(view, i, false);
    view.set_tag("Untagged");
    view.set_active(false);
    d.*Detection::Items()[i].inHand = view;
    d.*Detection::Items()[i].worldTemplate = Template{std::string("New ") + std::string(level::kItemNames[i]), [i](GameObject& o) {
                                                         build_item_look(o, i, true);
                                                         o.add_component<RigidBody>().set_mass(0.5f);
                                                       }};
  }
  for (int i = 0; i < level::kLockEntries; ++i) {
    GameObject& view = w.create("Key in hand", &hand);
    GameObject& look = w.create("Key look", &view);
    look.transform().set_local_scale(Vec3(0.12f, 0.025f, 0.04f));
    look.add_component<MeshRenderer>(PrimitiveType::Box, Material::of_color(0.85f, 0.7f, 0.25f));
    view.set_active(false);
    d.Keys.push_back(view);
  }
  d.Boat_Breaker_LockerDoor = house.lockerDoor;
  d.WoodenboxLockVindPivot = house.woodenboxPivot;
  d.BoatFrontGateLock = house.boatGate;
  d.Boat_OilFill_Panel = hud.fuelGauge;
  d.GPButtons = hud.gamePlayPanel;
  d.PlayerStick = hud.stick;
  d.Running_Boat = house.runningBoat;
  d.MainCamera = cam;
  d.BoatLevelComCutScene = house.cutBoat;
  d.KantaDoorParent = house.kantaParent;
  d.KantaDoorAlertPoint = house.kantaAlertPoint;
  d.KantaDoorAlertObject = Template{"KantaDoorAlertObject", [](GameObject& o) {
                                      GameObject& can = o.world().create("Falling can", &o);
                                      can.transform().set_local_scale(Vec3(0.12f, 0.08f, 0.12f));
                                      can.add_component<MeshRenderer>(PrimitiveType::Cylinder,
                                                                      Material::of_color(0.5f, 0.5f, 0.45f));
                                      o.add_component<BoxCollider>().set_size(Vec3(0.12f, 0.16f, 0.12f));
                                      o.add_component<RigidBody>().set_mass(0.3f);
                                    }};
  d.MianDoorJaliLock = house.jaliLock;
  d.RotatingDoorWheel = house.rotatingWheel;
  d.MainDoorAttachedHandle = house.mainDoorAttachedHandle;
  d.MainDoorLocked = house.mainDoorLocked;
  d.MainDoorUnlocked = house.mainDoorUnlocked;
  d.GenericOpen = sounds.open;
  d.KantaDoorSound = sounds.kanta;
  d.doorOpenSound = sounds.door;
  d.DrawOpenSound = sounds.drawer;
  return p;
}

void build_lights(World&, const level::Level& lvl) {
  const level::Environment& e = lvl.environment;
  RenderSettings::set_fog(true);
  RenderSettings::set_fog_start(e.fog_start);
  RenderSettings::set_fog_end(e.fog_end);
  RenderSettings::set_fog_color(e.fog_color);
  RenderSettings::set_ambient_light(e.ambient);
  GameObject& moon = World::get().create("Moonlight");
  moon.transform().set_euler_angles(e.moon_direction);
  Light& l = moon.add_component<Light>(LightType::Directional);
  l.color = e.moon_color;
  l.intensity = e.moon_intensity;
}

}  // namespace

void set_level_file(std::filesystem::path file) { level_file_override() = std::move(file); }
const std::string& last_level_error() { return last_error(); }

void build_gameplay_scene(World& w) {
  std::filesystem::path file = level_file_override().empty() ? level::house_file() : level_file_override();
  level::LoadResult loaded = level::load_level(file);
  if (!loaded) {
    refuse(w, loaded.error);
    return;
  }
  const level::Level& lvl = *loaded.level;

  House house = build_house(w, lvl);
  // Way points must lie on the navmesh the villains walk.
  NavService& nav = w.service<NavService>();
  nav.bake();
  const auto way_points = lvl.objects_of(level::Kind::WayPoint);
  for (const level::Object* wp : way_points) {
    Vec3 on;
    if (!nav.sample_position(wp->at, 0.5f, &on)) {
      for (GameObject* o : w.all_objects())
        if (!o->survives_scene_load()) destroy(*o);
      refuse(w, wp->path + ".at: the way point is off the navmesh");
      return;
    }
  }
  last_error().clear();

  build_lights(w, lvl);
  GameSounds sounds = make_game_sounds();
  GameHud hud = build_hud(w);
  Player player = build_player(w, lvl, house, hud, sounds);

  // The lock controller: three entries, keys, places, bars; the safe's keypad and meter.
  GameObject& locks = w.create("DoorLockController");
  DoorLockController& controller = locks.add_component<DoorLockController>();
  for (const House::Entry& e : house.entries) {
    keyController entry;
    entry.key = e.key;
    entry.keyPoints = e.places;
    entry.doorLock = e.lock;
    controller.DoorCon.push_back(entry);
  }
  controller.GreenMeter = house.greenMeter;
  controller.KeyNamePanel = hud.keyNames;
  player.detection->doorController = controller;
  if (GameObject* pad = house.keypad.get()) {
    WorldButton& b = pad->add_component<WorldButton>();
    Ref<DoorLockController> c(controller);
    b.on_press.push_back([c] {
      if (c) c->DegitalLockUnlock();
    });
  }

  // Villains, one per character, in their home.
  GameObject& home = *house.evilHome;
  std::vector<Ref<GameObject>> villains;
  for (int i = 0; i < 5; ++i) villains.push_back(build_villain(w, home, i, house, player, hud, sounds));

  // The game manager.
  GameObject& gm_object = w.create("GameManager");
  gm_object.add_component<AudioSource>();
  GameManager& gm = gm_object.add_component<GameManager>();
  gm.GP_BGSound = sounds.music;
  gm.LevelComplete = hud.levelComplete;
  gm.GameOver = hud.gameOver;
  gm.pausePanel = hud.pausePanel;
  gm.RateUsPanel = hud.rateUsPanel;
  gm.GamePlayPanel = hud.gamePlayPanel;
  gm.TouchControls = hud.touchControls;
  gm.BloodFactor = hud.bloodFactor;
  gm.throwInjectioUI = hud.injection;
  gm.Players = villains;
  gm.ExtraLocks = house.extraLocks;
  gm.LandObjectPracticeExplorer = house.practiceProps;
  gm.LandObjectExplore = house.exploreSets;
  gm.Boat = house.boat;
  gm.MainDoorWheelBar = house.wheelBar;

  // The final capture's cutscene step.
  if (GameObject* cut = house.cutGameOver.get()) {
    CutSceneGameOver& c = cut->add_component<CutSceneGameOver>();
    c.KantaDoorLeft = house.kantaDoorLeft;
    c.KantaDoorRight = house.kantaDoorRight;
    c.speaker = cut->add_component<AudioSource>();
    c.HumanDeathSound = sounds.death;
  }

  // Buttons.
  Ref<Detection> det = player.detection;
  Ref<GameManager> manager(gm);
  auto on = [](GameObject* o, std::function<void()> f) {
    if (auto* b = o ? o->get_component<Button>() : nullptr) b->on_click.add_listener(std::move(f));
  };
  on(hud.pickUp.get(), [det] {
    if (det) det->pickUp = true;
  });
  on(hud.drop.get(), [det] {
    if (det) det->dropObject = true;
  });
  on(hud.stairs.get(), [det] {
    if (det) det->upstairs = true;
  });
  on(hud.pause.get(), [manager] {
    if (manager) manager->btn_pause();
  });
  hud.resume->on_click.add_listener([manager] {
    if (manager) manager->btn_resume();
  });
  for (Button* b : {hud.pauseMenu.get(), hud.completeMenu.get(), hud.overMenu.get()})
    b->on_click.add_listener([manager] {
      if (manager) manager->btn_MainMenu();
    });
  hud.next->on_click.add_listener([manager] {
    if (!manager) return;
    manager->btn_Next();
    // The next night in the house.
    manager->world().load_scene(kGamePlaySceneName);
  });
  hud.overReplay->on_click.add_listener([manager] {
    if (manager) manager->btn_Replay();
  });
  hud.rate->on_click.add_listener([manager] {
    if (manager) manager->btn_Rate();
  });
  hud.rateLater->on_click.add_listener([manager] {
    if (manager) manager->btnRateLatter();
  });

  // Keyboard: each key clicks its button.
  HudShortcuts& keys = hud.canvas->add_component<HudShortcuts>();
  auto button_of = [](const Ref<GameObject>& o) { return Ref<Button>(o ? o->get_component<Button>() : nullptr); };
  keys.back_key_too = true;
  keys.bindings = {
      {Key::Escape, {button_of(hud.pause), hud.resume}},
      {Key::Q, {button_of(hud.pickUp)}},
      {Key::X, {button_of(hud.drop)}},
      {Key::R, {button_of(hud.stairs)}},
      {Key::C, {button_of(hud.crouch)}},
      {Key::H, {button_of(hud.hide), button_of(hud.show)}},
      {Key::Space, {button_of(hud.shot)}},
      {Key::V, {button_of(hud.injection)}},
      {Key::Enter, {hud.next, hud.overMenu}},
  };

  // The start of play: the mode applied and the villains' home shown.
  PlayStart& start = gm_object.add_component<PlayStart>();
  start.evilHome = house.evilHome;
  start.dayPanel = hud.dayPanel;
}

}  // namespace scenes
