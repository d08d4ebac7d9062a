// Menu costs, headless: from a new world to a usable main menu (the splash left out), building
// the "MainMenu" scene, and one menu frame with keyboard navigation and the UI draw list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "scenes/MenuContent.h"
#include "scenes/Scenes.h"

namespace {

std::filesystem::path temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "he-bench-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

std::unique_ptr<engine::World> new_world(const std::filesystem::path& dir) {
  engine::statics::reset_all();
  engine::WorldOptions opts;
  opts.data_dir = dir;
  return std::make_unique<engine::World>(opts);
}

// Only the sounds and the picture of the menus, made once per run.
void BM_MenuContentFirstUse(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(scenes::menu_music_clip());
    benchmark::DoNotOptimize(scenes::menu_click_clip());
    benchmark::DoNotOptimize(scenes::house_at_night_sprite());
  }
}
BENCHMARK(BM_MenuContentFirstUse)->Unit(benchmark::kMillisecond)->Iterations(1);

// World, scene registry, "MainMenu" built and its first frame run (music started, focus set).
// The generated sounds and picture are made once per run (measured on their own above).
void BM_StartToUsableMenu(benchmark::State& state) {
  engine::log_set_console(false);
  std::filesystem::path dir = temp_dir();
  for (auto _ : state) {
    auto world = new_world(dir);
    scenes::register_all();
    world->load_scene_now("MainMenu");
    world->frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(world->object_count());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToUsableMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BuildMainMenu(benchmark::State& state) {
  engine::log_set_console(false);
  std::filesystem::path dir = temp_dir();
  auto world = new_world(dir);
  scenes::register_all();
  world->load_scene_now("MainMenu");  // content made once
  for (auto _ : state) {
    world->load_scene_now("MainMenu");
    benchmark::DoNotOptimize(world->object_count());
  }
  world.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildMainMenu)->Unit(benchmark::kMillisecond);

// One frame of the main menu with a navigation key every 8th frame, then the draw list the
// renderer would walk.
void BM_MenuFrame(benchmark::State& state) {
  engine::log_set_console(false);
  std::filesystem::path dir = temp_dir();
  auto world = new_world(dir);
  scenes::register_all();
  world->load_scene_now("MainMenu");
  world->frame(1.0f / 60.0f);
  engine::Input& input = world->service<engine::Input>();
  engine::UiService& ui = world->service<engine::UiService>();
  engine::UiDrawList list;
  int n = 0;
  for (auto _ : state) {
    if (++n % 8 == 0) input.press_key(n % 16 == 0 ? engine::Key::Down : engine::Key::Up);
    world->frame(1.0f / 60.0f);
    ui.collect_draw_list(list);
    benchmark::DoNotOptimize(list.items.size());
  }
  world.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
