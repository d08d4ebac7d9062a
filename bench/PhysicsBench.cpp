// Physics costs: rays in a scene of 2,000 box colliders, and one fixed step with 50 rigid bodies
// and 20 trigger volumes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// 2,000 boxes of 0.3–3 m scattered over a 100 × 100 m area, 0–10 m high, some turned.
void build_box_field(World& world) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> xz(-50.0f, 50.0f), y(0.0f, 10.0f), size(0.3f, 3.0f), angle(0.0f, 90.0f);
  for (int i = 0; i < 2000; ++i) {
    GameObject& o = world.create("Box");
    o.transform().set_position({xz(rng), y(rng), xz(rng)});
    o.transform().set_euler_angles({0.0f, angle(rng), 0.0f});
    o.add_component<BoxCollider>().set_size({size(rng), size(rng), size(rng)});
  }
  for (int i = 0; i < 3; ++i) world.frame(0.02f);
}

std::vector<Ray> make_rays(int count) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> xz(-45.0f, 45.0f), y(0.5f, 9.5f), d(-1.0f, 1.0f);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    Vec3 dir(d(rng), d(rng) * 0.3f, d(rng));
    if (glm::length(dir) < 0.1f) dir = Vec3(1, 0, 0);
    rays.push_back({Vec3(xz(rng), y(rng), xz(rng)), glm::normalize(dir)});
  }
  return rays;
}

void BM_Raycast2000Boxes(benchmark::State& state) {
  log_set_console(false);
  World world;
  build_box_field(world);
  PhysicsWorld& physics = world.service<PhysicsWorld>();
  std::vector<Ray> rays = make_rays(4096);
  float reach = static_cast<float>(state.range(0));
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    auto hit = physics.raycast(rays[i++ & 4095], reach);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["colliders"] = physics.collider_count();
}
// Reach 4 m (the interaction ray), 20 m and 100 m.
BENCHMARK(BM_Raycast2000Boxes)->Arg(4)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// 50 bodies (boxes and balls) resting on a floor inside 20 trigger volumes that each hold a few.
struct BodyScene {
  World world;
  std::vector<RigidBody*> bodies;
  BodyScene() {
    GameObject& floor = world.create("Floor");
    floor.transform().set_position({0, -0.5f, 0});
    floor.add_component<BoxCollider>().set_size({60, 1, 60});
    for (int i = 0; i < 20; ++i) {
      GameObject& v = world.create("Volume");
      v.transform().set_position({(i % 5) * 6.0f - 12.0f, 1.0f, (i / 5) * 6.0f - 9.0f});
      auto& c = v.add_component<BoxCollider>();
      c.set_size({4, 2, 4});
      c.set_is_trigger(true);
    }
    for (int i = 0; i < 50; ++i) {
      GameObject& o = world.create("Body");
      int cell = i % 20;
      o.transform().set_position({(cell % 5) * 6.0f - 12.0f + (i / 20) * 1.2f - 1.2f, 0.6f + (i / 20) * 0.1f,
                                  (cell / 5) * 6.0f - 9.0f});
      if (i % 2) {
        o.add_component<BoxCollider>().set_size(Vec3(0.8f));
      } else {
        o.add_component<SphereCollider>().set_radius(0.4f);
      }
      bodies.push_back(&o.add_component<RigidBody>());
    }
  }
};

void BM_FixedStep50Bodies20Triggers(benchmark::State& state) {
  log_set_console(false);
  BodyScene scene;
  bool keep_awake = state.range(0) != 0;
  for (int i = 0; i < 200; ++i) scene.world.frame(0.02f);  // settle
  for (auto _ : state) {
    if (keep_awake)
      for (RigidBody* b : scene.bodies) b->wake_up();
    scene.world.frame(0.02f);  // exactly one fixed step
  }
  int sleeping = 0;
  for (RigidBody* b : scene.bodies) sleeping += b->is_sleeping();
  state.counters["sleeping"] = sleeping;
}
// 0: bodies at rest fall asleep (the usual case); 1: all 50 kept awake every step.
BENCHMARK(BM_FixedStep50Bodies20Triggers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Bodies in flight: dropped from 3–6 m and lifted again every 100 steps (outside the timing).
void BM_FixedStep50BodiesFalling(benchmark::State& state) {
  log_set_console(false);
  BodyScene scene;
  int n = 0;
  for (auto _ : state) {
    if (n++ % 100 == 0) {
      state.PauseTiming();
      for (size_t i = 0; i < scene.bodies.size(); ++i) {
        Transform& t = scene.bodies[i]->transform();
        t.set_position({t.position().x, 3.0f + static_cast<float>(i % 4), t.position().z});
        scene.bodies[i]->set_velocity(Vec3(0.0f));
      }
      state.ResumeTiming();
    }
    scene.world.frame(0.02f);
  }
}
BENCHMARK(BM_FixedStep50BodiesFalling)->Unit(benchmark::kMicrosecond);

}  // namespace
