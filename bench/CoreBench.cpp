// Frame cost of the engine core: a scene of 1,000 objects with 3 behaviours each, and
// starting/resuming many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The override's body is empty, so a frame over these components costs the engine's dispatch and
// no work of their own. It also serves as the host that routines are started on.
struct Empty : Behaviour {
  void update() override {}
};

void BM_FrameThousandObjectsThreeBehaviours(benchmark::State& state) {
  log_set_console(false);
  World world;
  for (int i = 0; i < 1000; ++i) {
    auto& o = world.create("obj");
    o.add_component<Empty>();
    o.add_component<Empty>();
    o.add_component<Empty>();
  }
  // One untimed frame takes first-frame work out of the measured loop.
  world.frame(1.0f / 60.0f);
  for (auto _ : state) world.frame(1.0f / 60.0f);
  state.counters["behaviours"] = 3000;
}
BENCHMARK(BM_FrameThousandObjectsThreeBehaviours)->Unit(benchmark::kMicrosecond);

// Never returns, so the number of waiting routines stays constant across iterations. The counter
// is held by pointer and must outlive every frame that resumes the routine.
Routine tick_forever(int* counter) {
  for (;;) {
    co_await next_frame();
    ++*counter;
  }
}

void BM_ResumeTenThousandRoutines(benchmark::State& state) {
  log_set_console(false);
  World world;
  auto& host = world.create("host").add_component<Empty>();
  int counter = 0;
  for (int i = 0; i < 10000; ++i) host.start_routine(tick_forever(&counter));
  world.frame(1.0f / 60.0f);
  for (auto _ : state) world.frame(1.0f / 60.0f);
  // Each iteration resumes all 10,000 routines once, so 60 iterations count as 600,000 items.
  state.SetItemsProcessed(state.iterations() * 10000);  // items/s -> resumes per second
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_ResumeTenThousandRoutines)->Unit(benchmark::kMicrosecond);

// The wait is far longer than the single 1/60 s frame run here, so every routine is still
// suspended when its world is destroyed.
Routine wait_once() { co_await wait_seconds(1000.0f); }

void BM_StartTenThousandRoutines(benchmark::State& state) {
  log_set_console(false);
  for (auto _ : state) {
    // The world lives inside the timed loop, so the result covers its construction and teardown as
    // well as the starts.
    World world;
    auto& host = world.create("host").add_component<Empty>();
    for (int i = 0; i < 10000; ++i) host.start_routine(wait_once());
    world.frame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StartTenThousandRoutines)->Unit(benchmark::kMillisecond);

}  // namespace
