// The "GamePlay" scene: the house of the level file, the player, the villains, the game screen,
// and every game component placed and wired.
#include "scenes/GamePlayScene.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/kits/TouchControls.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavAreaGate.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Ui.h"
#include "game/avatar/AimSensitivity.h"
#include "game/avatar/Coin.h"
#include "game/avatar/CoinsBoxController.h"
#include "game/avatar/DoorLockController.h"
#include "game/avatar/FillOilInBoat.h"
#include "game/avatar/HideMe.h"
#include "game/avatar/SeeObjects.h"
#include "game/avatar/dropObjects.h"
#include "game/avatar/flashLight.h"
#include "game/avatar/footsteps.h"
#include "game/avatar/handObjectMoves.h"
#include "game/avatar/ViewClearance.h"
#include "game/avatar/playerCrawl.h"
#include "game/flow/BlackScreen.h"
#include "game/flow/DaysController.h"
#include "game/flow/GoverDeathBlood.h"
#include "game/flow/StartCutSceneManager.h"
#include "game/villain/HandObjectFalls.h"
#include "game/villain/Injection.h"
#include "game/villain/OrvellaDoorController.h"
#include "game/flow/CutSceneGameOver.h"
#include "game/flow/GameManager.h"
#include "game/interaction/Detection.h"
#include "game/villain/OrvellaControl.h"
#include "game/villain/OrvellaDetection.h"
#include "game/villain/OrvellaDetection2.h"
#include "figures/FigureBuilder.h"
#include "figures/FigureMotion.h"
#include "figures/HeldHands.h"
#include "figures/HeldSway.h"
#include "figures/ItemModels.h"
#include "figures/VillainFigures.h"
#include "scenes/AdPlacement.h"
#include "scenes/GameHud.h"
#include "scenes/GameHudKeys.h"
#include "scenes/GameSounds.h"
#include "scenes/HouseBuilder.h"
#include "scenes/HudShortcuts.h"
#include "scenes/PlayerControls.h"
#include "scenes/LevelData.h"
#include "scenes/MakeRagdollTemplate.h"
#include "scenes/WorldButton.h"
#include "state/FinishedGame.h"
#include "state/Preferences.h"

namespace scenes {

using namespace engine;

namespace {

// A function-local static is constructed on its first use, whichever caller comes first. An empty
// path means no override, and the scene then loads level::house_file().
std::filesystem::path& level_file_override() {
  static std::filesystem::path file;
  return file;
}
// Keeps the text of the last refusal across scene loads. refuse() writes it and
// build_gameplay_scene() clears it once a level has passed its checks, so it is empty after a
// build that went through.
std::string& last_error() {
  static std::string error;
  return error;
}

// Eye height above the feet and the player's capsule.
constexpr float kEyeHeight = 1.6f;
// The body's origin is the middle of this capsule, so a height measured from the feet loses half
// of it. The camera's local y is 1.6 - 0.85 = 0.75.
constexpr float kBodyHeight = 1.7f;  // with a 0.3 step it still clears a 2.1 doorway
constexpr float kBodyRadius = 0.3f;

// The refusal screen: survives the load of the main menu and goes after a few seconds or a click.
class LevelErrorNotice : public Behaviour {
 public:
  float seconds = 8.0f;
  void update() override {
    // Unscaled time keeps the countdown running even when the game's time scale is zero.
    seconds -= Time::unscaled_dt();
    if (seconds <= 0.0f || Input::get_mouse_button_down(0) || Input::back_pressed()) destroy(game_object());
  }
};

// The root must outlive this scene, because refuse() asks for the menu right after showing it. The
// high sort order is there to draw the notice over the canvases of the scene that loads next.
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

// Ends a failed build with a scene that still has a tagged camera to draw the notice. Whatever the
// caller wants cleared away has to be destroyed before this call, or the new camera would go with
// it. If no menu scene is registered, the load is skipped and the notice stays over an otherwise
// empty view.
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

// Handles that build_player gives back so the villains, hiding places, buttons and cutscenes can
// be wired to the same player.
struct Player {
  Ref<GameObject> body, camera, hand;
  Ref<Detection> detection;
};

constexpr float kSensesRadius = 3.5f;  // the villain's senses trigger

// The villain characters, by character index: tag and object name (their looks are the
// figures of figures::villain_figure).
struct VillainLook {
  const char* tag;
  const char* name;
};
constexpr VillainLook kVillains[] = {
    {"Orvella", "Orvella"}, {"ThadREK", "Thadrek"}, {"Nun", "Nun"}, {"Zombi", "Zombi"}, {"Clown", "Clown"},
};
constexpr int kVillainCount = static_cast<int>(std::size(kVillains));

// Child 0 of a villain: the front camera of the capture. Child 1: the warning (glowing eyes)
// that the second senses variant shows.
GameObject& build_villain_cameras(World& w, GameObject& v) {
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
  return front;
}

// The villain's look: the figure of its character (skeleton, parts, eyes that catch the light).
void build_villain_body(World& w, GameObject& v, int character) {
  figures::build_figure(w, v, figures::villain_figure(character));
}

// Legs and moves: the nav agent, the animator of its walk, run and attack, its voice, the patrol
// over the house's way points and the door opener. Returns the voice.
AudioSource& wire_villain_motion(GameObject& v, const House& house, int character) {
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
  figures::add_clips(anim, figures::villain_figure(character));
  AudioSource& source = v.add_component<AudioSource>();
  OrvellaControl& legs = v.add_component<OrvellaControl>();
  legs.wayPoints = house.wayPoints;
  v.add_component<OrvellaDoorController>();
  return source;
}

// A body the player's shots and darts meet (kinematic: the agent moves it), and the senses
// trigger around it.
void build_villain_colliders(GameObject& v) {
  CapsuleCollider& hull = v.add_component<CapsuleCollider>();
  hull.set_radius(0.3f);
  hull.set_height(1.8f);
  hull.set_center(Vec3(0.0f, 0.9f, 0.0f));
  v.add_component<RigidBody>().set_is_kinematic(true);
  SphereCollider& senses = v.add_component<SphereCollider>();
  senses.set_is_trigger(true);
  senses.set_radius(kSensesRadius);
  senses.set_center(Vec3(0.0f, 1.0f, 0.0f));
}

// The senses and the capture: the first two characters see with their front camera, the others
// with the second variant, which throws the player's ragdoll.
void wire_villain_senses(GameObject& v, int character, GameObject& front, AudioSource& source, const Player& player,
                         const GameHud& hud, const GameSounds& sounds) {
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
    d.ragdollTemplate = MakeRagdollTemplate("Player ragdoll", 1.75f, Vec4(0.25f, 0.22f, 0.2f, 1.0f));
  }
}

// The figure's life on top of its animator: gait rate from the agent, the head turned to the
// player while he is within the senses' reach, the laugh while its voice laughs.
void wire_villain_figure(GameObject& v, int character, AudioSource& voice, const Player& player) {
  figures::FigureMotion& m = v.add_component<figures::FigureMotion>();
  m.figure = &figures::villain_figure(character);
  m.root = v.transform().find_child("Figure");
  m.animator = v.get_component<Animator>();
  m.agent = v.get_component<NavAgent>();
  m.target = player.body;
  Ref<GameObject> self = v;
  Ref<GameObject> body = player.body;
  const float reach = kSensesRadius;
  m.sees_target = [self, body, reach] {
    return self && body && glm::distance(self->transform().position(), body->transform().position()) <= reach;
  };
  Ref<AudioSource> source = voice;
  m.laughing = [source] { return source && source->is_playing(); };
}

// A villain of one character, inactive in its home until the game manager picks it.
GameObject& build_villain(World& w, GameObject& home, int character, const House& house, const Player& player,
                          const GameHud& hud, const GameSounds& sounds) {
  const VillainLook& look = kVillains[character];
  GameObject& v = w.create(look.name, &home);
  v.set_tag(look.tag);
  v.transform().set_position(house.villainStart);
  GameObject& front = build_villain_cameras(w, v);
  build_villain_body(w, v, character);
  AudioSource& source = wire_villain_motion(v, house, character);
  build_villain_colliders(v);
  wire_villain_senses(v, character, front, source, player, hud, sounds);
  wire_villain_figure(v, character, source, player);
  v.set_active(false);
  return v;
}

// A projectile: a small sphere on a rigid body without gravity, with a trigger box that knocks a
// villain out on contact.
Template projectile_template(const std::string& name, Vec4 colour, float radius) {
  return Template{name, [colour, radius](GameObject& o) {
                    GameObject& look = o.world().create("Look", &o);
                    look.transform().set_local_scale(Vec3(radius * 2.0f));
                    Material m = Material::of_color(colour);
                    m.emission = Vec3(colour) * 0.6f;
                    look.add_component<MeshRenderer>(PrimitiveType::Sphere, m);
                    BoxCollider& trigger = o.add_component<BoxCollider>();
                    trigger.set_size(Vec3(radius * 3.0f));
                    trigger.set_is_trigger(true);
                    RigidBody& body = o.add_component<RigidBody>();
                    body.set_mass(0.05f);
                    body.set_use_gravity(false);
                    body.set_is_kinematic(true);  // the shot releases it
                    Injection& hit = o.add_component<Injection>();
                    hit.orvellaRespawnTime = 20.0f;
                    hit.OrvellaRagdoll = MakeRagdollTemplate("OrvellaRagdoll", figures::villain_figure(0));
                    hit.ThadRekRagdoll = MakeRagdollTemplate("ThadRekRagdoll", figures::villain_figure(1));
                    hit.NunRagdoll = MakeRagdollTemplate("NunRagdoll", figures::villain_figure(2));
                    hit.ZombieRagdoll = MakeRagdollTemplate("ZombieRagdoll", figures::villain_figure(3));
                    hit.ClownRagdoll = MakeRagdollTemplate("ClownRagdoll", figures::villain_figure(4));
                  }};
}

// What the player's body carries besides its camera: the objects that the end hooks and the
// interaction find by position or by field.
struct PlayerParts {
  Ref<GameObject> drop, views, muzzle;
  Ref<AudioSource> speaker;
};

// The body on its character controller, the eye camera with the listener, and the first-person
// look and walk.
Player build_player_body(World& w, const level::Level& lvl) {
  Player p;
  GameObject& body = w.create("Body");
  body.transform().set_position(lvl.player_at + Vec3(0.0f, kBodyHeight / 2.0f + 0.05f, 0.0f));
  body.transform().set_rotation(quat_from_euler(Vec3(0.0f, lvl.player_yaw, 0.0f)));
  CharacterController& cc = body.add_component<CharacterController>();
  cc.set_height(kBodyHeight);
  cc.set_radius(kBodyRadius);
  cc.set_step_offset(0.3f);
  body.add_component<AudioSource>();
  GameObject& cam = w.create("Main Camera", &body);
  cam.set_tag("MainCamera");
  cam.transform().set_local_position(Vec3(0.0f, kEyeHeight - kBodyHeight / 2.0f, 0.0f));
  Camera& camera = cam.add_component<Camera>();
  camera.field_of_view = 62.0f;
  camera.near_clip = 0.05f;
  camera.clear_color = Vec4(lvl.environment.fog_color, 1.0f);
  cam.add_component<AudioListener>();
  cam.add_component<ViewClearance>();  // the eye never meets what the crouched body passes under
  FirstPersonCharacter& fpc = body.add_component<FirstPersonCharacter>();
  fpc.camera = cam;
  fpc.walk_speed = 2.6f;
  p.body = body;
  p.camera = cam;
  return p;
}

// The player's children after the camera, in this order: the end hooks hide children 4 (the
// hand) and 7 (the flashlight), which follow the view. Then the footsteps, and the hand's views
// and muzzle.
PlayerParts build_player_children(World& w, Player& p, const GameSounds& sounds) {
  GameObject& body = *p.body;
  GameObject& cam = *p.camera;
  PlayerParts parts;
  parts.speaker = body.get_component<AudioSource>();
  GameObject& drop = w.create("Drop point", &body);  // 1
  drop.transform().set_local_position(Vec3(0.0f, -0.2f, 0.6f));
  GameObject& steps = w.create("Footsteps", &body);  // 2
  AudioSource& step_source = steps.add_component<AudioSource>();
  step_source.clip = sounds.footstep;
  step_source.volume = 0.5f;
  GameObject& stairs_speaker = w.create("Stairs speaker", &body);  // 3
  stairs_speaker.add_component<AudioSource>();
  GameObject& hand = w.create("Hand", &body);  // 4
  hand.transform().set_local_position(cam.transform().local_position());
  handObjectMoves& follow = hand.add_component<handObjectMoves>();
  follow.goFollow = cam;
  follow.speed = 12.0f;
  GameObject& feet = w.create("Feet", &body);  // 5
  feet.transform().set_local_position(Vec3(0.0f, -kBodyHeight / 2.0f, 0.0f));
  GameObject& shadow = w.create("Body shadow", &body);  // 6
  shadow.transform().set_local_position(Vec3(0.0f, -0.1f, 0.0f));
  GameObject& torch = w.create("Flashlight", &body);  // 7
  torch.transform().set_local_position(cam.transform().local_position() + Vec3(0.18f, -0.12f, 0.0f));
  handObjectMoves& aim = torch.add_component<handObjectMoves>();
  aim.goFollow = cam;
  aim.speed = 20.0f;
  Light& flash = torch.add_component<Light>(LightType::Spot);
  flash.color = Vec3(1.0f, 0.93f, 0.78f);
  flash.intensity = 2.4f;
  flash.range = 13.0f;
  flash.spot_angle = 48.0f;
  flash.shadows = true;
  torch.add_component<flashLight>().fL = flash;
  footsteps& walk = body.add_component<footsteps>();
  walk.a = step_source;
  p.hand = hand;
  GameObject& views = w.create("Views", &hand);
  views.transform().set_local_position(Vec3(0.28f, -0.26f, 0.55f));
  views.add_component<figures::HeldSway>().carrier = body;
  GameObject& muzzle = w.create("Muzzle", &hand);
  muzzle.transform().set_local_position(Vec3(0.28f, -0.2f, 0.9f));
  parts.drop = drop;
  parts.views = views;
  parts.muzzle = muzzle;
  return parts;
}

// The interaction's game screen: crosshair, prompts, the pick-up and drop buttons, its speaker.
void wire_detection_screen(Detection& d, const GameHud& hud, const PlayerParts& parts, const GameSounds& sounds) {
  d.touchControll = hud.controls;
  d.CrosshairTemplate = hud.crosshair;
  d.redAim = Sprite::crosshair(32, 2.5f, 6.0f, Vec4(0.9f, 0.15f, 0.1f, 0.9f), true);
  d.greenAim = Sprite::crosshair(32, 2.5f, 6.0f, Vec4(0.2f, 0.95f, 0.3f, 1.0f), true);
  d.PlayerPickItemNamePanel = hud.itemNames;
  d.ItemTellAboutRequiredKey = hud.requiredItems;
  d.pickUpButton = hud.pickUp;
  d.dropObjectButton = hud.drop;
  d.dropPoint = parts.drop;
  d.speaker = parts.speaker;
  d.ObjectPickSound = sounds.pick;
  d.BtnShotPlayer = hud.shot;
}

// Each carried item's view in hand and the copy dropped in the house (its landing on a floor is
// a noise the villains run to); the views of the lock controller's keys.
void build_hand_views(World& w, Detection& d, GameObject& views, const GameSounds& sounds) {
  for (int i = 0; i < Detection::kItemCount; ++i) {
    GameObject& view = w.create("In hand", &views);
    build_item_look(view, i, false);
    // Held as a hand holds it: turned and placed by the model's grip.
    const figures::ItemModel& model = figures::item_model(i);
    if (GameObject* look = view.transform().find_child("Look")) {
      look->transform().set_local_position(model.hold_offset);
      look->transform().set_local_rotation(quat_from_euler(model.hold_euler));
    }
    view.set_tag("Untagged");
    view.set_active(false);
    d.*Detection::Items()[i].inHand = view;
    ClipRef fall = sounds.fall;
    d.*Detection::Items()[i].worldTemplate = Template{std::string("New ") + std::string(level::kItemNames[i]), [i, fall](GameObject& o) {
                                                         build_dropped_item(o, i);
                                                         o.add_component<AudioSource>();
                                                         o.add_component<HandObjectFalls>().FallSound = fall;
                                                       }};
  }
  for (int i = 0; i < level::kLockEntries; ++i) {
    GameObject& view = w.create("Key in hand", &views);
    GameObject& look = w.create("Key look", &view);
    look.transform().set_local_scale(Vec3(0.12f, 0.025f, 0.04f));
    look.add_component<MeshRenderer>(PrimitiveType::Box, Material::of_color(0.85f, 0.7f, 0.25f));
    view.set_active(false);
    d.Keys.push_back(view);
  }
}

// The house's assemblies that the item uses act on: the boat and its locker and gate, the fuel
// gauge, the Kanta door and its alert, the main door's grille, handle and two forms.
void wire_detection_house(Detection& d, const House& house, const GameHud& hud, const Player& p) {
  d.Boat_Breaker_LockerDoor = house.lockerDoor;
  d.WoodenboxLockVindPivot = house.woodenboxPivot;
  d.BoatFrontGateLock = house.boatGate;
  d.Boat_OilFill_Panel = hud.fuelGauge;
  d.GPButtons = hud.gamePlayPanel;
  d.PlayerStick = hud.stick;
  d.Running_Boat = house.runningBoat;
  d.MainCamera = p.camera;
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
}

// The taser's loaded dart in view: the dart of the taser's model, where the held taser carries
// it; the held model's own dart is hidden, so the dart shows exactly while the taser is loaded.
void place_loaded_dart(GameObject& dart, Detection& d) {
  constexpr int kTaser = 8;
  const figures::ItemModel& model = figures::item_model(kTaser);
  const figures::Figure& f = model.figure;
  const auto& meshes = figures::part_meshes(f);
  Mat4 hold = glm::translate(Mat4(1.0f), model.hold_offset) * glm::toMat4(quat_from_euler(model.hold_euler));
  for (size_t k = 0; k < f.parts.size(); ++k) {
    if (f.parts[k].name != "Dart") continue;
    Mat4 at = hold * glm::translate(Mat4(1.0f), f.parts[k].offset) * glm::toMat4(quat_from_euler(f.parts[k].euler));
    dart.transform().set_local_position(Vec3(at[3]));
    dart.transform().set_local_rotation(glm::quat_cast(glm::mat3(at)));
    MeshRenderer& mr = dart.add_component<MeshRenderer>();
    mr.mesh = meshes[k];
    mr.material = figures::render_material(f, static_cast<int>(k));
  }
  GameObject* own = (d.*Detection::Items()[kTaser].inHand).get();
  for (const char* child : {"Look", "Item", "Dart"}) own = own ? own->transform().find_child(child) : nullptr;
  if (own)
    if (auto* r = own->get_component<MeshRenderer>()) r->set_enabled(false);
}

// Weapons: both projectiles knock a villain out; the taser's loaded dart and the injection gun
// show in hand.
void wire_detection_weapons(World& w, Detection& d, const PlayerParts& parts, const GameSounds& sounds) {
  d.ShotGun_BulletPoint = parts.muzzle;
  d.Bullet = projectile_template("Bullet", Vec4(0.8f, 0.7f, 0.3f, 1.0f), 0.05f);
  d.TaserBullet = projectile_template("TaserBullet", Vec4(0.3f, 0.7f, 1.0f, 1.0f), 0.04f);
  d.ShotGunSound = sounds.shot;
  d.TaserBulletSound = sounds.taser;
  GameObject& dart = w.create("Loaded dart", parts.views.get());
  place_loaded_dart(dart, d);
  dart.set_active(false);
  d.TaserBullet_Loaded = dart;
  GameObject& injection = w.create("Injection gun in hand", parts.views.get());
  injection.transform().set_local_position(Vec3(-0.5f, 0.0f, 0.0f));
  injection.transform().set_local_scale(Vec3(0.2f, 0.05f, 0.05f));
  injection.add_component<MeshRenderer>(PrimitiveType::Box, Material::of_color(0.6f, 0.65f, 0.7f));
  injection.set_active(false);
  d.injectionGun = injection;
}

// The stairs and escape volumes, and the end hooks' screen and cutscenes.
void wire_detection_volumes(Detection& d, const House& house, const GameHud& hud, const GameSounds& sounds) {
  d.UpStairButtons = hud.stairs;
  d.UpStairsSound = sounds.stairs;
  d.RunAwaySound = sounds.runAway;
  d.BloodScreen = hud.bloodScreen;
  d.CutSceneMainDoorLevelComplete = house.cutMainDoor;
  d.CutSceneGameOver = house.cutGameOver;
}

// The player's shadow on the floor, a scene object of its own that follows the body (the end
// hooks hide it with the controls).
void build_player_shadow(World& w, Detection& d, GameObject& body) {
  GameObject& parent = w.create("PlayerParent");
  parent.transform().set_position(body.transform().position() + Vec3(0.0f, -kBodyHeight / 2.0f + 0.01f, 0.0f));
  // No disc is drawn: from the player's own eyes it was a dark blot under the view.
  w.create("Shadow", &parent);
  parent.add_component<handObjectMoves>().goFollow = body;
  d.PlayerParent = parent;
}

// The player: body, camera and children, and the interaction with everything it acts on.
Player build_player(World& w, const level::Level& lvl, const House& house, const GameHud& hud, const GameSounds& sounds) {
  Player p = build_player_body(w, lvl);
  PlayerParts parts = build_player_children(w, p, sounds);
  Detection& d = p.body->add_component<Detection>();
  p.detection = d;
  wire_detection_screen(d, hud, parts, sounds);
  build_hand_views(w, d, *parts.views, sounds);
  parts.views->add_component<figures::HeldHands>();  // the hand round whatever is carried
  wire_detection_house(d, house, hud, p);
  wire_detection_weapons(w, d, parts, sounds);
  wire_detection_volumes(d, house, hud, sounds);
  build_player_shadow(w, d, *p.body);
  d.GenericOpen = sounds.open;
  d.KantaDoorSound = sounds.kanta;
  d.doorOpenSound = sounds.door;
  d.DrawOpenSound = sounds.drawer;
  return p;
}

void build_lights(World&, const level::Level& lvl) {
  const level::Environment& e = lvl.environment;
  // The fog and ambient settings go through static calls and are not tied to an object of this
  // scene. All of them are set on each build, so nothing of an earlier scene's fog is left in
  // them.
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

// The coin box: a small open box with coins in it, put at one of its places when play starts.
GameObject& build_coin_box(World& w) {
  GameObject& box = w.create("Coin box");
  GameObject& look = w.create("Box look", &box);
  look.transform().set_local_position(Vec3(0.0f, 0.12f, 0.0f));
  look.transform().set_local_scale(Vec3(0.5f, 0.24f, 0.35f));
  look.add_component<MeshRenderer>(PrimitiveType::Box, Material::of_color(0.35f, 0.22f, 0.1f));
  // The three coins stand at x = -0.14, 0 and 0.14, above the box top at 0.24. Their 0.3 wide
  // triggers overlap, so a player reaching for one can touch its neighbour's as well.
  for (int i = 0; i < 3; ++i) {
    GameObject& coin = w.create("Coin", &box);
    coin.set_tag("Coin");
    coin.transform().set_local_position(Vec3(-0.14f + 0.14f * static_cast<float>(i), 0.4f, 0.0f));
    // The disc is a child with its own tilt of 90 degrees, so the coin itself keeps an upright
    // axis and an unscaled trigger.
    GameObject& face = w.create("Coin face", &coin);
    face.transform().set_local_scale(Vec3(0.16f, 0.0125f, 0.16f));
    face.transform().set_local_euler_angles(Vec3(90.0f, 0.0f, 0.0f));
    Material m = Material::of_color(0.85f, 0.68f, 0.2f);
    m.emission = Vec3(0.25f, 0.18f, 0.03f);
    face.add_component<MeshRenderer>(PrimitiveType::Cylinder, m);
    BoxCollider& trigger = coin.add_component<BoxCollider>();
    trigger.set_size(Vec3(0.3f));
    trigger.set_is_trigger(true);
    coin.add_component<Coin>().coinSpeed = 120.0f;
  }
  return box;
}

// The gates of the house's nav areas, on an object of their own. The barred doorways start
// closed and open for good: a lock bar when it falls (no longer kinematic) or goes, the security
// door when its animator starts, the Kanta door when a button sets its halves sliding. A prop
// set's clutter is closed while the set shows.
void wire_nav_gates(World& w, const House& house) {
  GameObject& gates = w.create("Nav area gates");
  NavService& nav = w.service<NavService>();
  // Creates one gate object per area. `is_open` is stored in the gate and polled after this
  // function has returned, so the predicates below capture their Refs by value and not the `house`
  // parameter.
  auto gate = [&](int area, std::function<bool()> is_open, bool stays_open) {
    NavAreaGate& g = w.create("Nav area gate " + std::to_string(area), &gates).add_component<NavAreaGate>();
    g.area = area;
    g.is_open = std::move(is_open);
    g.stays_open = stays_open;
  };
  // Closed here at once, so the barred areas are already shut before any gate has had its first
  // turn.
  for (int area : kBarredDoorwayAreas) nav.set_area_open(area, false);
  for (int i = 0; i < level::kLockBars; ++i) {
    // A missing or hidden bar counts as open, and so does one whose body has been released to
    // fall. A bar that is present but has no rigid body keeps its doorway closed until it is
    // hidden or destroyed.
    Ref<GameObject> lock = house.entries[i].lock;
    gate(lock_door_area(i), [lock] {
      const GameObject* l = lock.get();
      const RigidBody* body = l ? l->get_component<RigidBody>() : nullptr;
      return !l || !l->active_in_hierarchy() || (body && !body->is_kinematic());
    }, true);
  }
  Ref<GameObject> security = house.securityDoor;
  // The animator being enabled is the sign that the door is opening. A door that is gone, or one
  // without an animator, leaves nothing to wait for and counts as open.
  gate(kSecurityDoorArea, [security] {
    const Animator* a = security ? security->get_component<Animator>() : nullptr;
    return !a || a->enabled();
  }, true);
  Ref<GameObject> kanta = house.kantaParent;
  // Playing is true only while the halves slide, so this gate depends on `stays_open`: without it
  // the area would close again as soon as the animation ended. One moving half is enough to open
  // it.
  gate(kKantaDoorArea, [kanta] {
    if (!kanta) return true;
    for (int i = 0; i < kanta->transform().child_count(); ++i) {
      const Animation* a = kanta->transform().child(i).game_object().get_component<Animation>();
      if (a && a->is_playing()) return true;
    }
    return false;
  }, true);
  // Makes a predicate that is true while the given set is hidden or gone. These gates pass false
  // for `stays_open`, because a set that shows again has to close its area again.
  auto hidden_while = [](Ref<GameObject> set) {
    return [set] { return !set || !set->active_in_hierarchy(); };
  };
  // Set i maps to area kFirstExploreSetArea + i, so the order of exploreSets has to match the
  // order in which the house numbered those areas.
  for (size_t i = 0; i < house.exploreSets.size(); ++i)
    gate(kFirstExploreSetArea + static_cast<int>(i), hidden_while(house.exploreSets[i]), false);
  gate(kPracticePropsArea, hidden_while(house.practiceProps), false);
}

// A camera move over `seconds` for a cutscene root whose child 0 is its camera.
AnimationClip& camera_move(GameObject& root, const char* clip, float seconds, Vec3 drift) {
  // The root must have its camera as child 0. The track finds its target by name, so the camera
  // may not be renamed afterwards. The move starts where the camera already stands: the intro's
  // camera, for example, ends 2.5 to the negative x side and 0.8 lower after 7 seconds.
  Animation& anim = root.add_component<Animation>();
  GameObject& cam = root.transform().child(0).game_object();
  Vec3 from = cam.transform().local_position();
  AnimationClip& c = anim.add_clip(clip, seconds);
  c.track(cam.name()).position(0.0f, from).position(seconds, from + drift);
  return c;
}

// The cutscenes' motions and the calls their animations make.
void wire_cutscenes(const House& house, const Player& player, const GameHud& hud) {
  // Each cutscene root is optional: a house without one skips its wiring and the others are still
  // set up.
  if (GameObject* intro = house.animCam.get()) {
    StartCutSceneManager& start = intro->add_component<StartCutSceneManager>();
    start.animCam = house.animCam;
    start.player = player.body;
    start.mainCam = player.camera;
    start.joyStick = hud.stick;
    start.HandHolderObject = player.hand;
    start.StartText = hud.startText;
    start.GPButtons = hud.gamePlayPanel;
    start.EvilHome = house.evilHome;
    // The event is kept by the clip and fires long after this function has returned, so it holds a
    // Ref and checks it instead of pointing at the local reference.
    Ref<StartCutSceneManager> s(start);
    camera_move(*intro, "Intro", 7.0f, Vec3(-2.5f, -0.8f, 1.0f)).add_event(0.98f, [s] {
      if (s) s->startGame();
    }, "startGame");
  }
  if (GameObject* over = house.cutGameOver.get()) {
    GoverDeathBlood& blood = over->add_component<GoverDeathBlood>();
    blood.DeathBlood = hud.bloodScreen;
    Ref<GoverDeathBlood> b(blood);
    // Looks up a component that build_gameplay_scene must have added already. If this ran first,
    // the Ref would be empty and the door event would do nothing.
    Ref<CutSceneGameOver> doors(over->get_component<CutSceneGameOver>());
    AnimationClip& clip = camera_move(*over, "GameOver", 5.0f, Vec3(1.2f, -0.2f, 0.8f));
    // The blood event is placed ahead of the door event on the same clip, so the overlay shows
    // before the doors shut.
    clip.add_event(0.2f, [b] {
      if (b) b->CallDeathBlood();
    }, "CallDeathBlood");
    clip.add_event(0.6f, [doors] {
      if (doors) doors->KantaDoorClose();
    }, "KantaDoorClose");
  }
  if (GameObject* escape = house.cutMainDoor.get()) camera_move(*escape, "Escape", 9.0f, Vec3(0.0f, 1.5f, -4.0f));
  if (GameObject* lake = house.cutBoat.get()) camera_move(*lake, "Lake", 12.0f, Vec3(2.0f, 1.0f, 8.0f));
}

// Way points must lie on the navmesh the villains walk, and outside the barred doorways (left
// out of their paths until they open). Bakes the navmesh; on a bad way point clears the scene
// and refuses the level. Returns whether the house stands.
bool check_way_points(World& w, const level::Level& lvl, const House& house) {
  NavService& nav = w.service<NavService>();
  nav.bake();
  for (const level::Object* wp : lvl.objects_of(level::Kind::WayPoint)) {
    Vec3 on;
    std::string fault;
    if (!nav.sample_position(wp->at, 0.5f, &on)) fault = "the way point is off the navmesh";
    for (const Ref<GameObject>& d : house.barredDoorways)
      if (const NavArea* area = d ? d->get_component<NavArea>() : nullptr; area && fault.empty() && area->contains(on))
        fault = "the way point is in a barred doorway";
    if (!fault.empty()) {
      for (GameObject* o : w.all_objects())
        if (!o->survives_scene_load()) destroy(*o);
      refuse(w, wp->path + ".at: " + fault);
      return false;
    }
  }
  return true;
}

// The lock controller: three entries with their keys, places and bars; the safe's keypad
// presses its digital lock and lights its meter.
void wire_lock_controller(World& w, const House& house, const GameHud& hud, const Player& player) {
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
}

// The villains, one per character, in their home.
std::vector<Ref<GameObject>> build_villains(World& w, const House& house, const Player& player, const GameHud& hud,
                                            const GameSounds& sounds) {
  std::vector<Ref<GameObject>> villains;
  for (int i = 0; i < kVillainCount; ++i) villains.push_back(build_villain(w, *house.evilHome, i, house, player, hud, sounds));
  wire_placed_sounds(villains, *player.body, sounds);
  return villains;
}

// The game manager with its panels, villains, prop sets and mode-dependent parts of the house;
// the ad placements of the pause and end panels.
GameManager& wire_game_manager(World& w, const House& house, const GameHud& hud, const GameSounds& sounds,
                               const std::vector<Ref<GameObject>>& villains) {
  GameObject& gm_object = w.create("GameManager");
  gm_object.add_component<AudioSource>();
  GameManager& gm = gm_object.add_component<GameManager>();
  gm.GP_BGSound = sounds.music;
  gm.LevelComplete = hud.levelComplete;
  gm.GameOver = hud.gameOver;
  gm.pausePanel = hud.pausePanel;
  add_ad_placement(*hud.pausePanel, AdLocation::Pause);
  add_ad_placement(*hud.gameOver, AdLocation::GameEnd);
  add_ad_placement(*hud.levelComplete, AdLocation::GameEnd);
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
  return gm;
}

// The final capture's cutscene step: the pantry doors close on the player.
void wire_game_over_cutscene(const House& house, const GameSounds& sounds) {
  GameObject* cut = house.cutGameOver.get();
  if (!cut) return;
  CutSceneGameOver& c = cut->add_component<CutSceneGameOver>();
  c.KantaDoorLeft = house.kantaDoorLeft;
  c.KantaDoorRight = house.kantaDoorRight;
  c.speaker = cut->add_component<AudioSource>();
  c.HumanDeathSound = sounds.death;
}

Ref<Button> button_of(const Ref<GameObject>& o) { return Ref<Button>(o ? o->get_component<Button>() : nullptr); }
void on_click(GameObject* o, std::function<void()> f) {
  if (auto* b = o ? o->get_component<Button>() : nullptr) b->on_click.add_listener(std::move(f));
}

// The stance and request buttons: pick-up, stairs and drop leave requests on the player's
// Detection; crouch, shot and injection act at once.
void wire_request_buttons(const GameHud& hud, const Player& player) {
  Ref<Detection> det = player.detection;
  SeeObjects& see = hud.gamePlayPanel->add_component<SeeObjects>();
  see.handHolder = player.body;
  see.PickUpButton = button_of(hud.pickUp);
  see.UpStairButton = button_of(hud.stairs);
  dropObjects& drop = hud.drop->add_component<dropObjects>();
  drop.handHolder = player.body;
  drop.btn1 = button_of(hud.drop);
  playerCrawl& crawl = hud.crouch->add_component<playerCrawl>();
  crawl.player = player.body;
  crawl.btn1 = button_of(hud.crouch);
  crawl.button = hud.crouch->get_component<Image>();
  crawl.standTexture = hud.standSprite;
  crawl.crouchTexture = hud.crouchSprite;
  on_click(hud.shot.get(), [det] {
    if (det) det->ShotPlayer(nullptr);
  });
  on_click(hud.injection.get(), [det] {
    if (det) det->offFullInjection();
  });
}

// Hiding places: the hide button asks the one the player stands in; the show button ends any.
void wire_hiding_places(const House& house, const GameHud& hud, const Player& player) {
  std::vector<Ref<HideMe>> hides;
  for (const Ref<GameObject>& h : house.hides) {
    HideMe& hide = h->add_component<HideMe>();
    hide.Player = player.body;
    hide.hideCam = Ref<GameObject>(&h->transform().child(0).game_object());
    hide.hideBtn = hud.hide;
    hide.showBtn = hud.show;
    hide.joyStick = hud.stick;
    hides.push_back(hide);
  }
  Ref<GameObject> body = player.body;
  on_click(hud.hide.get(), [hides, body] {
    for (const Ref<HideMe>& h : hides) {
      auto* volume = h ? h->get_component<BoxCollider>() : nullptr;
      if (volume && body && volume->bounds().contains(body->transform().position())) h->buttonDown();
    }
  });
  on_click(hud.show.get(), [hides] {
    for (const Ref<HideMe>& h : hides)
      if (h && h->hideRequested()) h->btn_Show();
  });
}

// The pause panel's aim sensitivity, and the buttons of the pause, end and rating panels.
void wire_pause_and_end_panels(const GameHud& hud, GameManager& gm) {
  AimSensitivity& aim = hud.pausePanel->add_component<AimSensitivity>();
  aim.slideAimSense = hud.aimSensitivity;
  Ref<AimSensitivity> aim_ref(aim);
  hud.aimSensitivity->on_value_changed.add_listener([aim_ref](float v) {
    if (aim_ref) aim_ref->MainVolumeControl(v);
  });
  Ref<GameManager> manager(gm);
  on_click(hud.pause.get(), [manager] {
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
    // The escape ended the game: the next one in the house has as many nights as this one had
    // (the nights lost to captures and the spare ones left, plus the last).
    const Preferences& prefs = Preferences::Instance();
    start_new_game(std::clamp(prefs.CurrentDays() + prefs.Days(), 0, kMaxNights - 1));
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
}

// The fade, the fuel gauge, and the coin box at one of its places.
void wire_fade_fuel_and_coin_box(World& w, const House& house, const GameHud& hud, const Player& player) {
  BlackScreen& fade = hud.blackScreen->add_component<BlackScreen>();
  fade.whiteScreen = hud.blackScreen->get_component<Image>();
  FillOilInBoat& fuel = hud.fuelGauge->add_component<FillOilInBoat>();
  fuel.detection = player.detection;
  fuel.GPButtons = hud.gamePlayPanel;
  fuel.PlayerStick = hud.stick;
  fuel.OilFillBarColored = hud.fuelFill;
  GameObject& coin_box = build_coin_box(w);
  CoinsBoxController& boxes = coin_box.add_component<CoinsBoxController>();
  boxes.box = coin_box;
  boxes.points = house.coinBoxPlaces;
}

// The days: the day's panel, then the opening cutscene on day 0 or play at once. The game screen
// and the stick wait for it.
void wire_days(World& w, const House& house, const GameHud& hud, const Player& player, const GameSounds& sounds) {
  GameObject& days_object = w.create("DaysController");
  days_object.add_component<AudioSource>();
  DaysController& days = days_object.add_component<DaysController>();
  days.daysPanel = hud.days;
  days.animCam = house.animCam;
  days.StartText = hud.startText;
  days.Player = player.body;
  days.MainCamera = player.camera;
  days.GP_Panel = hud.gamePlayPanel;
  days.PlayerStick = hud.stick;
  days.EvilHome = house.evilHome;
  days.GameSounds = sounds.voices;
  days.CaughtPanel = hud.caughtPanel;
  days.CaughtText = hud.caughtText;
  hud.gamePlayPanel->set_active(false);
  hud.stick->set_active(false);
}

// The opening line names the villain the player chose.
void name_the_villain(const GameHud& hud) {
  const int chosen = Preferences::Instance().Itemselected();
  const char* name = kVillains[chosen >= 0 && chosen < kVillainCount ? chosen : 0].name;
  if (Text* t = hud.startText ? hud.startText->get_component<Text>() : nullptr)
    t->text = std::string("You wake up locked in. Find a way out before ") + name + " finds you.";
  if (Text* t = hud.overLine.get()) t->text = std::string("Caught on your last night. ") + name + " keeps the house.";
}

}  // namespace

bool start_new_game_if_finished() {
  Preferences& prefs = Preferences::Instance();
  const int day = prefs.CurrentDays();
  const int left = prefs.Days();
  // A game the menus started has 2 to 4 spare nights on its first night, and its nights fit the
  // five day panels. Nothing saved yet (a fresh folder), or a night index past the panels (a game
  // that ended), is no game to go on with.
  const bool fresh = day == 0 && left <= 0;
  const bool over = day < 0 || left < 0 || day + left + 1 > kMaxNights;
  // The nights of a game that ended (caught on its last night, or escaped) look like a night to
  // go on with; the mark tells them apart.
  const bool finished = FinishedGame::Marked();
  if (!fresh && !over && !finished) return false;
  if (finished) {
    log_info("The last game is over (night index " + std::to_string(day) + ", " + std::to_string(left) +
             " spare): a new game on easy, " + std::to_string(kNewGameSpareNights + 1) + " nights");
  } else {
    log_info("No game to go on with (night index " + std::to_string(day) + ", " + std::to_string(left) +
             " spare): a new game on easy, " + std::to_string(kNewGameSpareNights + 1) + " nights");
  }
  start_new_game(kNewGameSpareNights);
  return true;
}

void start_new_game(int spare_nights) {
  Preferences& prefs = Preferences::Instance();
  prefs.Days(spare_nights);
  prefs.CurrentDays(0);  // each write also takes away a finished game's mark
}

// Takes effect at the next build of the scene; a house already standing is not touched. Passing an
// empty path goes back to the default house file.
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
  if (!check_way_points(w, lvl, house)) return;
  last_error().clear();
  wire_nav_gates(w, house);

  build_lights(w, lvl);
  start_new_game_if_finished();
  const GameSounds& sounds = make_game_sounds();
  GameHud hud = build_hud(w);
  name_the_villain(hud);
  Player player = build_player(w, lvl, house, hud, sounds);
  wire_lock_controller(w, house, hud, player);
  std::vector<Ref<GameObject>> villains = build_villains(w, house, player, hud, sounds);
  if (GameObject* canvas = hud.canvas.get()) wire_captions(*canvas, villains);
  GameManager& gm = wire_game_manager(w, house, hud, sounds, villains);
  wire_game_over_cutscene(house, sounds);
  wire_request_buttons(hud, player);
  wire_hiding_places(house, hud, player);
  wire_pause_and_end_panels(hud, gm);
  wire_shortcuts(hud);  // the keyboard, mouse and pad: each action clicks its button
  wire_player_controls(hud, *player.body->get_component<FirstPersonCharacter>());
  wire_comfort(hud, *player.camera, *player.detection);
  wire_fade_fuel_and_coin_box(w, house, hud, player);
  wire_days(w, house, hud, player, sounds);
  wire_cutscenes(house, player, hud);
  wire_room_reverb(w, lvl);
  wire_player_footsteps(lvl, *player.body, sounds);
  wire_event_sounds(w, house, player.detection, villains, sounds, hud.canvas.get());
}

}  // namespace scenes
