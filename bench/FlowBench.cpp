// One headless frame of a small game scene with the days controller (capture check and voice
// timer), the full-screen fade running, and the player (Detection, character controller and the
// kit's first-person character) climbing in a stairs volume. Run by hand; look at the median.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Engine.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/flow/BlackScreen.h"
#include "game/flow/DaysController.h"
#include "game/interaction/Detection.h"
#include "state/Preferences.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Used as the height of the trigger volume and as the limit near which the benchmark puts the body
// back down.
constexpr float kStairsTop = 20000.0f;  // the climb never leaves the volume within a run

// Owns the world and its data folder, and keeps references to the two objects the timed loop
// drives: the player's body and the fade.
struct FlowFrame {
  std::unique_ptr<World> world;
  std::filesystem::path dir;
  Ref<GameObject> player;
  Ref<BlackScreen> fade;

  FlowFrame() {
    log_set_console(false);
    dir = std::filesystem::temp_directory_path() / "he-bench-flow";
    // The folder name is fixed, so leftovers of an interrupted run are deleted first and can't
    // leak into this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WorldOptions opts;
    opts.data_dir = dir;
    world = std::make_unique<World>(opts);
    World& w = *world;
    // The day values are set before DaysController is created, so they are already in place when
    // it first runs.
    Preferences::Instance().Days(2);
    Preferences::Instance().CurrentDays(1);
    {
      auto scope = w.build_scope();
      GameObject& days = w.create("DaysController");
      days.add_component<AudioSource>();
      DaysController& d = days.add_component<DaysController>();
      for (int i = 0; i < 5; ++i) {
        GameObject& panel = w.create("Day " + std::to_string(i));
        panel.set_active(false);
        d.daysPanel.push_back(panel.add_component<Image>());
      }
      d.GameSounds = {synth::silence("voice", 1.0f)};
      // Pointers to members let one loop give each of these six fields its own inactive object; a
      // field added to the list must have the same type as the others.
      for (auto field : {&DaysController::animCam, &DaysController::StartText, &DaysController::MainCamera,
                         &DaysController::GP_Panel, &DaysController::PlayerStick, &DaysController::EvilHome}) {
        GameObject& o = w.create("Scene part");
        o.set_active(false);
        d.*field = o;
      }

      GameObject& screen = w.create("BlackScreen");
      BlackScreen& b = screen.add_component<BlackScreen>();
      b.whiteScreen = screen.add_component<Image>();
      fade = b;

      GameObject& floor = w.create("Floor");
      floor.transform().set_position(Vec3(0.0f, -0.5f, 0.0f));
      floor.add_component<BoxCollider>().set_size(Vec3(40.0f, 1.0f, 40.0f));
      GameObject& stairs = w.create("Stairs");
      stairs.set_tag("upstair");
      // The volume is centred at half its height, so it spans y = 0 to y = 20000 and the body is
      // inside it from the start.
      stairs.transform().set_position(Vec3(0.0f, kStairsTop / 2.0f, 0.0f));
      BoxCollider& volume = stairs.add_component<BoxCollider>();
      volume.set_size(Vec3(3.0f, kStairsTop, 3.0f));
      // As a trigger it reports overlap without blocking, so the body can stand and climb within
      // it.
      volume.set_is_trigger(true);

      GameObject& body = w.create("Body");
      body.transform().set_position(Vec3(0.0f, 1.0f, 0.0f));
      body.add_component<CharacterController>();
      body.add_component<AudioSource>();
      GameObject& camera = w.create("Camera", &body);
      camera.set_tag("MainCamera");
      camera.add_component<Camera>();
      body.add_component<FirstPersonCharacter>().camera = camera;
      Detection& det = body.add_component<Detection>();
      det.speaker = body.get_component<AudioSource>();
      det.UpStairButtons = w.create("Stairs button");
      det.UpStairsSound = synth::silence("steps", 0.5f);
      d.Player = body;
      player = body;
    }
    // Half a second of game time, enough for the body placed at y = 1 to come to rest on the
    // floor, whose top is at y = 0.
    for (int i = 0; i < 30; ++i) w.frame(kFrame);  // started, grounded
    // Set only after those frames, so the climb begins from the settled state.
    player->get_component<Detection>()->upstairs = true;
  }

  // Order matters: the world is destroyed before the statics it may use are reset, and the folder
  // is removed last. The reset keeps one repetition's static state out of the next.
  ~FlowFrame() {
    world.reset();
    statics::reset_all();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_FlowFrame(benchmark::State& state) {
  FlowFrame scene;
  Transform& body = scene.player->transform();
  for (auto _ : state) {
    // Requests a new fade as soon as the last one ends, and does so before the frame, so the timed
    // frames keep carrying the fade's cost.
    if (!scene.fade->whiteScreen->fading()) scene.fade->DoFadeInFadeOut = true;
    scene.world->frame(kFrame);
    // Above y = 19990 the body returns to its starting spot, still inside the volume, so a long
    // run keeps climbing.
    if (body.position().y > kStairsTop - 10.0f) body.set_position(Vec3(0.0f, 1.0f, 0.0f));
  }
  // A check that the climb took place: a value near the floor means the body didn't rise, unless
  // it had just been put back.
  state.counters["height"] = body.position().y;
}
BENCHMARK(BM_FlowFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
