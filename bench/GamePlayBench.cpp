// The "GamePlay" scene from the shipped level file: a load with the navmesh from the cache (the
// first bake is timed on its own), one headless frame of the full house at 60 fps with the
// villain patrolling and the player walking forward, the same frame held to a live game (never
// after a capture or an end panel stopped time), and the hash of the house's state.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/StateHash.h"
#include "game/flow/GameManager.h"
#include "game/villain/OrvellaDetection.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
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

// The day's panel and the opening cutscene, then play with the player walking and turning slowly.
void start_play(World& w) {
  statics::reset_all();
  Random::seed(7);
  w.load_scene_now(scenes::kGamePlaySceneName);
  for (int i = 0; i < 12 * 60; ++i) w.frame(1.0f / 60.0f);
  w.service<Input>().set_axis("Vertical", 0.6f);
  w.service<Input>().set_axis("Mouse X", 0.05f);
}

bool live(World& w) {
  return w.time_scale() > 0.0f && !OrvellaDetection::playerDead && !GameManager::isGameOver &&
         !GameManager::isLevelComplete;
}

// A frame of a live game: the villain patrols (or chases), the player walks. A capture, which
// stops time for the end of the day, starts the play over outside the timing, so that no frame
// of a stopped game is counted.
void BM_FrameLive(benchmark::State& state) {
  log_set_console(false);
  scenes::register_all();
  World w(options());
  start_play(w);
  int restarts = 0;
  int villains_walking = 0;
  for (auto _ : state) {
    w.frame(1.0f / 60.0f);
    if (!live(w)) {
      state.PauseTiming();
      start_play(w);
      ++restarts;
      state.ResumeTiming();
    }
  }
  for (const char* tag : {"Orvella", "ThadREK", "Nun", "Zombi", "Clown"})
    if (GameObject* v = w.find_with_tag(tag))
      if (auto* agent = v->get_component<NavAgent>(); agent && agent->has_path()) ++villains_walking;
  state.counters["restarts"] = restarts;
  state.counters["villains_walking"] = villains_walking;
}
BENCHMARK(BM_FrameLive)->Unit(benchmark::kMicrosecond);

// The state hash of the house in play (every object with hashed state, the saved values, the
// random source), as the determinism checks take it every frame.
void BM_StateHash(benchmark::State& state) {
  log_set_console(false);
  scenes::register_all();
  World w(options());
  start_play(w);
  for (int i = 0; i < 120; ++i) w.frame(1.0f / 60.0f);
  uint64_t h = 0;
  for (auto _ : state) {
    h ^= hash_world_state(w);
    benchmark::DoNotOptimize(h);
  }
  state.counters["objects"] = static_cast<double>(hash_world_state_parts(w).parts().size());
  state.counters["all_objects"] = static_cast<double>(w.object_count());
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

}  // namespace
