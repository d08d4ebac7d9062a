// The "GamePlay" scene from the shipped level file: a load with the navmesh from the cache (the
// first bake is timed on its own), and one headless frame of the full house at 60 fps with the
// villain patrolling and the player walking forward.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavService.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {

WorldOptions options() {
  WorldOptions o;
  o.headless = true;
  o.data_dir = "/tmp/he-bench-gameplay";
  return o;
}

void BM_FirstBake(benchmark::State& state) {
  scenes::register_all();
  for (auto _ : state) {
    World w(options());
    w.service<NavService>().cache_bakes = false;
    w.load_scene_now(scenes::kGamePlaySceneName);
    state.counters["bake_ms"] = w.service<NavService>().last_bake_ms();
  }
}
BENCHMARK(BM_FirstBake)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadCached(benchmark::State& state) {
  scenes::register_all();
  World w(options());
  w.load_scene_now(scenes::kGamePlaySceneName);  // fills the bake cache
  for (auto _ : state) {
    w.load_scene_now(scenes::kGamePlaySceneName);
    state.counters["cached"] = w.service<NavService>().last_bake_cached() ? 1 : 0;
  }
}
BENCHMARK(BM_LoadCached)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
  scenes::register_all();
  World w(options());
  w.load_scene_now(scenes::kGamePlaySceneName);
  // The day's panel and the opening cutscene, then play: the villain patrols.
  for (int i = 0; i < 12 * 60; ++i) w.frame(1.0f / 60.0f);
  w.service<Input>().set_axis("Vertical", 0.6f);
  int patrolling = 0;
  for (const char* tag : {"Orvella", "ThadREK", "Nun", "Zombi", "Clown"}) patrolling += w.find_with_tag(tag) ? 1 : 0;
  for (auto _ : state) w.frame(1.0f / 60.0f);
  state.counters["villains"] = patrolling;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
