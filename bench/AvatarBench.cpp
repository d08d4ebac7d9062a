// The rigid-body mover's cost: one frame of one fixed step with a capsule body resting on a floor
// among 2,000 static boxes, bare and with PlayerMovement (ground ray, upright turn, steering,
// gravity). The difference of the medians is what the component adds per physics step.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/avatar/PlayerMovement.h"

using namespace engine;

namespace {

// 2,000 boxes of 0.3–3 m over a 100 × 100 m area, 0–10 m high, some turned, none within 3 m of
// the body's spot at the origin; a floor below everything.
struct AvatarScene {
  explicit AvatarScene(bool mover) {
    log_set_console(false);
    GameObject& floor = world.create("Floor");
    floor.transform().set_position({0.0f, -0.5f, 0.0f});
    floor.add_component<BoxCollider>().set_size({120.0f, 1.0f, 120.0f});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> xz(-50.0f, 50.0f), y(0.0f, 10.0f), size(0.3f, 3.0f), angle(0.0f, 90.0f);
    for (int placed = 0; placed < 2000;) {
      Vec3 p(xz(rng), y(rng), xz(rng));
      if (glm::length(Vec2(p.x, p.z)) < 3.0f) continue;
      GameObject& o = world.create("Box");
      o.transform().set_position(p);
      o.transform().set_euler_angles({0.0f, angle(rng), 0.0f});
      o.add_component<BoxCollider>().set_size({size(rng), size(rng), size(rng)});
      ++placed;
    }
    GameObject& b = world.create("Body");
    b.transform().set_position({0.0f, 1.0f, 0.0f});
    CapsuleCollider& capsule = b.add_component<CapsuleCollider>();
    capsule.set_radius(0.4f);
    capsule.set_height(2.0f);
    capsule.set_friction(0.0f);
    body = &b.add_component<RigidBody>();
    body->set_freeze_rotation(true);
    GameObject& view = world.create("View", &b);
    view.transform().set_local_position({0.0f, 0.8f, 0.0f});
    if (mover) b.add_component<PlayerMovement>().LookTransform = view;
    for (int i = 0; i < 50; ++i) world.frame(0.02f);  // settled on the floor
  }
  World world;
  RigidBody* body = nullptr;
};

void BM_FixedStepBareBody(benchmark::State& state) {
  AvatarScene scene(false);
  for (auto _ : state) {
    scene.body->wake_up();  // the mover keeps its body awake; so does this
    scene.world.frame(0.02f);
  }
}
BENCHMARK(BM_FixedStepBareBody)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FixedStepPlayerMovement(benchmark::State& state) {
  AvatarScene scene(true);
  for (auto _ : state) {
    scene.body->wake_up();
    scene.world.frame(0.02f);
  }
}
BENCHMARK(BM_FixedStepPlayerMovement)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
