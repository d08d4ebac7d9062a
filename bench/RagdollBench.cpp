// One fixed physics step with a ten-body ragdoll (nine joints) falling onto a floor. The ragdoll
// is dropped from 1 m above the floor and dropped again every 75 steps (1.5 s: the fall, the
// landing and the collapse), so the steps measured mix free fall, floor contacts and joint limits.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "scenes/MakeRagdollTemplate.h"

using namespace engine;

namespace {

void BM_FixedStepFallingRagdoll(benchmark::State& state) {
  log_set_console(false);
  World world;
  GameObject& floor = world.create("Floor");
  floor.transform().set_position(Vec3(0.0f, -0.5f, 0.0f));
  floor.add_component<BoxCollider>().set_size(Vec3(40.0f, 1.0f, 40.0f));
  Template doll = scenes::MakeRagdollTemplate("Ragdoll", 1.8f, Vec4(0.5f, 0.5f, 0.5f, 1.0f));
  Ref<GameObject> current;
  auto drop = [&] {
    if (current) destroy(*current);
    world.frame(0.0f);  // the old one goes at the end of this frame
    current = world.instantiate(doll, Vec3(0.0f, 1.0f, 0.0f), quat_from_euler(Vec3(0.0f, 0.0f, 10.0f)));
  };
  drop();
  int steps = 0;
  for (auto _ : state) {
    world.frame(world.fixed_dt());  // exactly one fixed step
    if (++steps % 75 == 0) {
      state.PauseTiming();
      drop();
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = world.service<PhysicsWorld>().body_count();
}
BENCHMARK(BM_FixedStepFallingRagdoll)->Unit(benchmark::kMicrosecond);

}  // namespace
