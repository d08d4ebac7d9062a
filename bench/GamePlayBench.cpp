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
  for (int i = 0; i < 120; ++i) w.frame(1.0f / 60.0f);  // play handed over, villain on its way
  w.service<Input>().set_axis("Vertical", 0.6f);
  for (auto _ : state) w.frame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
