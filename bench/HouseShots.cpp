// Pictures of the house at night for the README: the "GamePlay" house drawn at 1280x720 from a
// few fixed views (each floor, the kitchen, the stairs, the yard and the dock), written as PNGs.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/house_shots docs [quality]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"
#include "state/SavedKeys.h"
#include "BenchWindow.h"

using namespace engine;

namespace {

struct View {
  const char* file;
  Vec3 eye;
  Vec3 look_at;
};

// Eye heights of a standing player (1.6 m over the floor).
constexpr View kViews[] = {
    {"night-upper-floor.png", {3.2f, 4.6f, 1.6f}, {1.8f, 3.9f, 7.0f}},
    {"night-ground-floor.png", {5.4f, 1.6f, 1.0f}, {1.0f, 0.8f, 6.5f}},
    {"night-kitchen.png", {12.8f, 1.6f, 1.2f}, {17.0f, 0.9f, 7.5f}},
    {"night-stairs.png", {7.0f, 1.6f, 0.9f}, {6.9f, 2.6f, 6.0f}},
    {"night-yard.png", {15.0f, 1.7f, 15.0f}, {8.0f, 3.0f, 24.0f}},
    {"night-dock.png", {9.0f, 1.7f, 23.0f}, {9.0f, 0.2f, 32.0f}},
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "docs";
  if (argc > 2) QualitySettings::set_quality_level(std::atoi(argv[2]));
  log_set_console(std::getenv("HE_SHOTS_LOG") != nullptr);
  scenes::register_all();
  WindowOptions options = bench_window_options();
  WorldOptions wo;
  wo.data_dir = "/tmp/he-house-shots";
  // A fresh store each run: what an earlier run saved (coins, a chest opened) would change the
  // house, and two runs could not be compared picture by picture.
  std::error_code ignored;
  std::filesystem::remove_all(wo.data_dir, ignored);
  Random::seed(1);  // the same props and coin places every run
  World world(wo);
  Renderer& renderer = world.service<Renderer>();
  std::string error;
  if (!renderer.open(options, &error)) {
    std::fprintf(stderr, "no GL window: %s\n", error.c_str());
    return 1;
  }
  renderer.set_keep_last_frame(true);
  world.service<SettingsStore>().set_int(saved_keys::kCurrentMode, 1);
  if (!world.load_scene_now(scenes::kGamePlaySceneName)) return 1;
  for (int i = 0; i < 12 * 60; ++i) world.frame(1.0f / 60.0f);
  GameObject* cam = world.find_with_tag("MainCamera");
  GameObject* torch = world.find("Flashlight");
  if (!cam || !torch) return 1;
  std::filesystem::create_directories(out);
  for (const View& v : kViews) {
    cam->transform().set_position(v.eye);
    cam->transform().look_at(v.look_at);
    // The flashlight follows the view in the hand (its follower runs only in frames).
    torch->transform().set_position(cam->transform().transform_point(Vec3(0.18f, -0.12f, 0.0f)));
    torch->transform().set_rotation(cam->transform().rotation());
    renderer.draw_now();
    renderer.finish();
    if (!renderer.save_last_frame(out / v.file)) return 1;
    std::printf("%s\n", (out / v.file).string().c_str());
  }
  return 0;
}
