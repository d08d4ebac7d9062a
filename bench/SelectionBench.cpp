// Costs of the level, character and store screens, headless: drawing their pictures the first
// time, and one frame of the menu with the coin store or the video store open (labels refreshed
// every frame, then the draw list the renderer would walk). The "MainMenu" build with every
// panel filled is BM_BuildMainMenu in MenuBench.cpp.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "scenes/Scenes.h"
#include "scenes/SelectionArt.h"

namespace {

std::filesystem::path temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "he-bench-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The pictures are drawn once per run and then shared.
void BM_SelectionArtFirstUse(benchmark::State& state) {
  namespace art = scenes::selection_art;
  for (auto _ : state) {
    for (int k = 0; k < art::kCharacterCount; ++k) benchmark::DoNotOptimize(art::portrait(k));
    benchmark::DoNotOptimize(art::lock_icon());
    benchmark::DoNotOptimize(art::video_icon());
    benchmark::DoNotOptimize(art::coin_icon());
  }
}
BENCHMARK(BM_SelectionArtFirstUse)->Unit(benchmark::kMillisecond)->Iterations(1);

// A menu frame with the panel `panel` open (and `inner`, a panel inside it, when given).
void menu_frame_with(benchmark::State& state, const char* panel, const char* inner) {
  engine::log_set_console(false);
  std::filesystem::path dir = temp_dir();
  engine::statics::reset_all();
  engine::WorldOptions opts;
  opts.data_dir = dir;
  auto world = std::make_unique<engine::World>(opts);
  scenes::register_all();
  world->load_scene_now("MainMenu");
  world->frame(1.0f / 60.0f);
  for (engine::GameObject* o : world->all_objects()) {
    if (o->name() == "Main Menu Panel") o->set_active(false);
    if (o->name() == panel) o->set_active(true);
  }
  if (inner)
    for (engine::GameObject* o : world->all_objects())
      if (o->name() == inner) o->set_active(true);
  world->frame(1.0f / 60.0f);
  engine::UiService& ui = world->service<engine::UiService>();
  engine::UiDrawList list;
  for (auto _ : state) {
    world->frame(1.0f / 60.0f);
    ui.collect_draw_list(list);
    benchmark::DoNotOptimize(list.items.size());
  }
  state.counters["draw_items"] = static_cast<double>(list.items.size());
  world.reset();
  std::filesystem::remove_all(dir);
}

void BM_CoinStoreFrame(benchmark::State& state) { menu_frame_with(state, "Coin Store Panel", nullptr); }
BENCHMARK(BM_CoinStoreFrame)->Unit(benchmark::kMicrosecond);

void BM_VideoStoreFrame(benchmark::State& state) { menu_frame_with(state, "Video Store Panel", "Video Store"); }
BENCHMARK(BM_VideoStoreFrame)->Unit(benchmark::kMicrosecond);

void BM_CharacterScreenFrame(benchmark::State& state) {
  menu_frame_with(state, "Character Selection Panel", nullptr);
}
BENCHMARK(BM_CharacterScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
