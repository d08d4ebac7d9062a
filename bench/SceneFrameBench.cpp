// Headless frame cost of whole scenes, where the engine's own bookkeeping shows:
//  - a house-sized synthetic scene (300 static boxes with colliders, mesh renderers and navmesh
//    sources, a baked navmesh with 2 agents patrolling, 20 trigger volumes, 50 rigid bodies, one
//    ray per frame, 100 trivial behaviours: about 1,150 components), with and without the
//    lookups the renderer makes every frame (mesh renderers, lights, cameras);
//  - 1,000 static boxes with colliders and mesh renderers and no behaviour at all.
// Figures are medians: run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Trivial : Behaviour {
  int ticks = 0;
  void update() override { ++ticks; }
};

// Walks between two points, turning back on arrival.
struct Patrol : Behaviour {
  Vec3 a{0.0f}, b{0.0f};
  bool outward = true;
  void start() override { get_component<NavAgent>()->set_destination(b); }
  void update() override {
    NavAgent& agent = *get_component<NavAgent>();
    if (agent.remaining_distance() <= agent.stopping_distance + 0.05f) {
      outward = !outward;
      agent.set_destination(outward ? b : a);
    }
  }
};

// The player's centre ray, once a frame.
struct ViewRay : Behaviour {
  int hits = 0;
  void update() override {
    if (Physics::raycast(Ray{transform().position(), transform().forward()}, 4.0f)) ++hits;
  }
};

// Stands in for the renderer of a windowed run: the same per-frame lookups, nothing drawn.
class RendererLookups : public Service {
 public:
  using Service::Service;
  size_t seen = 0;
  void render() override {
    seen = world().find_objects_of_type<MeshRenderer>().size() + world().find_objects_of_type<Light>().size() +
           world().find_objects_of_type<Camera>().size();
  }
};

void static_box(World& w, Vec3 position, Vec3 size, bool nav_source) {
  GameObject& o = w.create("Box");
  o.transform().set_position(position);
  o.transform().set_local_scale(size);
  o.add_component<BoxCollider>();
  o.add_component<MeshRenderer>(PrimitiveType::Box);
  if (nav_source) o.add_component<NavMeshSource>().walkable = false;
}

// A 40 × 30 m ground floor of 300 boxes: a floor slab, outer and inner walls, furniture.
void build_house(World& w) {
  GameObject& floor = w.create("Floor");
  floor.transform().set_position({0.0f, -0.1f, 0.0f});
  floor.transform().set_local_scale({40.0f, 0.2f, 30.0f});
  floor.add_component<BoxCollider>();
  floor.add_component<MeshRenderer>(PrimitiveType::Box);
  floor.add_component<NavMeshSource>();
  int boxes = 1;
  // Walls: 4 outer walls and 8 inner wall pieces.
  static_box(w, {0, 1.4f, -15}, {40, 2.8f, 0.2f}, true);
  static_box(w, {0, 1.4f, 15}, {40, 2.8f, 0.2f}, true);
  static_box(w, {-20, 1.4f, 0}, {0.2f, 2.8f, 30}, true);
  static_box(w, {20, 1.4f, 0}, {0.2f, 2.8f, 30}, true);
  boxes += 4;
  for (int i = 0; i < 8; ++i) {
    float x = -15.0f + 10.0f * static_cast<float>(i % 4);
    float z = i < 4 ? -5.0f : 5.0f;
    static_box(w, {x, 1.4f, z}, {6.0f, 2.8f, 0.2f}, true);
    ++boxes;
  }
  // Furniture and clutter on a grid, leaving aisles for the agents.
  for (int i = 0; boxes < 300; ++i, ++boxes) {
    float x = -18.0f + 1.5f * static_cast<float>(i % 24);
    float z = -13.0f + 2.0f * static_cast<float>((i / 24) % 12) + 0.6f;
    if (z > -3.0f) z += 6.0f;  // the middle aisle (z -3..3) stays clear
    bool shelf = i % 3 == 0;
    static_box(w, {x, shelf ? 1.0f : 0.25f, z}, {0.6f, shelf ? 2.0f : 0.5f, 0.4f}, true);
  }
  // Trigger volumes (rooms, stairs, hiding places); nothing listens to them.
  for (int i = 0; i < 20; ++i) {
    GameObject& v = w.create("Volume");
    v.transform().set_position({-17.0f + 1.8f * static_cast<float>(i), 1.0f, 0.0f});
    auto& c = v.add_component<BoxCollider>();
    c.set_size({1.6f, 2.0f, 3.0f});
    c.set_is_trigger(true);
  }
  // Props at rest in the middle aisle, some inside the volumes.
  for (int i = 0; i < 50; ++i) {
    GameObject& p = w.create("Prop");
    p.transform().set_position({-18.0f + 0.7f * static_cast<float>(i), 0.2f, 0.3f * static_cast<float>(i % 3)});
    if (i % 2) {
      p.add_component<BoxCollider>().set_size(Vec3(0.4f));
    } else {
      p.add_component<SphereCollider>().set_radius(0.2f);
    }
    p.add_component<RigidBody>();
  }
  for (int i = 0; i < 100; ++i) w.create("Script").add_component<Trivial>();
  GameObject& player = w.create("Player");
  player.transform().set_position({0.0f, 1.6f, -2.0f});
  player.add_component<ViewRay>();
  player.add_component<Camera>();
  player.add_component<Light>();
}

void add_patroller(World& w, Vec3 a, Vec3 b) {
  GameObject& v = w.create("Villain");
  v.transform().set_position(a);
  NavAgent& agent = v.add_component<NavAgent>();
  agent.speed = 3.0f;
  agent.stopping_distance = 0.3f;
  Patrol& p = v.add_component<Patrol>();
  p.a = a;
  p.b = b;
}

void BM_FrameSyntheticHouse(benchmark::State& state) {
  log_set_console(false);
  World world;
  if (state.range(0)) world.service<RendererLookups>();
  build_house(world);
  world.service<NavService>().bake();
  add_patroller(world, {-18.0f, 0.0f, -1.0f}, {18.0f, 0.0f, -1.0f});
  add_patroller(world, {18.0f, 0.0f, 1.5f}, {-18.0f, 0.0f, 1.5f});
  for (int i = 0; i < 240; ++i) world.frame(kFrame);  // props settle and sleep
  std::vector<NavAgent*> agents = world.find_objects_of_type<NavAgent>();
  Vec3 start = agents[0]->transform().position();
  for (auto _ : state) world.frame(kFrame);
  int sleeping = 0;
  for (RigidBody* b : world.find_objects_of_type<RigidBody>()) sleeping += b->is_sleeping();
  state.counters["sleeping"] = sleeping;
  state.counters["agent_moved"] = distance(start, agents[0]->transform().position()) > 0.1f;
  size_t components = 0;
  for (GameObject* o : world.all_objects()) components += o->components().size();
  state.counters["components"] = static_cast<double>(components);
  state.counters["colliders"] = world.service<PhysicsWorld>().collider_count();
}
// 0: the headless frame; 1: plus the renderer's per-frame lookups.
BENCHMARK(BM_FrameSyntheticHouse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameThousandStaticBoxes(benchmark::State& state) {
  log_set_console(false);
  World world;
  for (int i = 0; i < 1000; ++i) {
    GameObject& o = world.create("Box");
    o.transform().set_position({static_cast<float>(i % 40) * 2.0f, 0.5f, static_cast<float>(i / 40) * 2.0f});
    o.add_component<BoxCollider>();
    o.add_component<MeshRenderer>(PrimitiveType::Box);
  }
  for (int i = 0; i < 3; ++i) world.frame(kFrame);
  for (auto _ : state) world.frame(kFrame);
}
BENCHMARK(BM_FrameThousandStaticBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
