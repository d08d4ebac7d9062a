// Navigation costs on a two-storey house-sized floor plan (20 x 15 m per storey: rooms, doors,
// furniture, a staircase): the navmesh bake, a ~30 m path query across both storeys, and a
// whole headless frame with one walking agent.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavService.h"

using namespace engine;

namespace {

constexpr float kStorey = 3.0f;   // floor-to-floor height
constexpr float kWallH = 2.8f;
constexpr float kWallT = 0.2f;

void block(World& w, Vec3 lo, Vec3 hi, bool walkable = true) {
  GameObject& o = w.create("Block");
  o.transform().set_position((lo + hi) * 0.5f);
  o.add_component<NavMeshSource>().set_box(hi - lo);
  o.get_component<NavMeshSource>()->walkable = walkable;
}

// An axis-aligned wall from a to b (x or z constant) on a storey, with door gaps [from, to]
// measured along the wall.
void wall(World& w, float y, Vec2 a, Vec2 b, std::vector<Vec2> doors = {}) {
  const bool along_x = a.y == b.y;
  float start = along_x ? a.x : a.y;
  const float end = along_x ? b.x : b.y;
  doors.push_back(Vec2(end, end));
  for (Vec2 d : doors) {
    if (d.x > start) {
      if (along_x)
        block(w, Vec3(start, y, a.y - kWallT / 2), Vec3(d.x, y + kWallH, a.y + kWallT / 2), false);
      else
        block(w, Vec3(a.x - kWallT / 2, y, start), Vec3(a.x + kWallT / 2, y + kWallH, d.x), false);
    }
    start = d.y;
  }
}

void storey(World& w, float y) {
  // Outer walls, front door on the ground floor.
  wall(w, y, {0, 0}, {20, 0}, y == 0.0f ? std::vector<Vec2>{{9, 10.2f}} : std::vector<Vec2>{});
  wall(w, y, {0, 15}, {20, 15});
  wall(w, y, {0, 0}, {0, 15});
  wall(w, y, {20, 0}, {20, 15});
  // Rooms: a hall across x = 8, two rooms each side, one more split at x = 14.
  wall(w, y, {8, 0}, {8, 15}, {{3, 4.2f}, {10, 11.2f}});
  wall(w, y, {0, 7.5f}, {8, 7.5f}, {{3, 4.2f}});
  wall(w, y, {8, 7.5f}, {20, 7.5f}, {{12, 13.2f}});
  wall(w, y, {14, 7.5f}, {14, 15}, {{11, 12.2f}});
  // Furniture.
  for (Vec2 p : {Vec2(2, 2), Vec2(5, 12), Vec2(11, 3), Vec2(11, 12), Vec2(17, 11), Vec2(5, 5)})
    block(w, Vec3(p.x - 0.5f, y, p.y - 0.4f), Vec3(p.x + 0.5f, y + 0.8f, p.y + 0.4f), false);
}

// Ground slab, upper slab with a stairwell over x 17..18.4, z 1.5..6, and 15 steps (0.2 m rise,
// 0.3 m run, 1.4 m wide) up to it.
void house(World& w) {
  block(w, Vec3(-0.5f, -0.2f, -0.5f), Vec3(20.5f, 0.0f, 15.5f));
  const float top = kStorey, under = kStorey - 0.2f;
  const float x0 = 17.0f, x1 = 18.4f, z0 = 1.5f, z1 = 6.0f;
  block(w, Vec3(-0.1f, under, -0.1f), Vec3(x0, top, 15.1f));
  block(w, Vec3(x1, under, -0.1f), Vec3(20.1f, top, 15.1f));
  block(w, Vec3(x0, under, -0.1f), Vec3(x1, top, z0));
  block(w, Vec3(x0, under, z1), Vec3(x1, top, 15.1f));
  for (int i = 0; i < 15; ++i)
    block(w, Vec3(x0, 0.0f, z0 + 0.3f * i), Vec3(x1, 0.2f * (i + 1), z0 + 0.3f * (i + 1)));
  storey(w, 0.0f);
  storey(w, kStorey);
}

// Back-left room of the ground floor to the middle room upstairs, by the stairs: about 30 m.
const Vec3 kFrom(1.5f, 0.0f, 13.5f);
const Vec3 kTo(13.0f, kStorey, 9.0f);

void BM_BakeHouse(benchmark::State& state) {
  log_set_console(false);
  World world;
  house(world);
  NavService& nav = world.service<NavService>();
  nav.cache_bakes = false;
  for (auto _ : state) benchmark::DoNotOptimize(nav.bake());
  state.counters["polygons"] = nav.polygon_count();
  state.counters["sources"] = static_cast<double>(world.find_objects_of_type<NavMeshSource>().size());
}
BENCHMARK(BM_BakeHouse)->Unit(benchmark::kMillisecond);

// The same house baked again (a scene reloaded for the next day): the cached mesh is reused.
void BM_RebakeHouseCached(benchmark::State& state) {
  log_set_console(false);
  World world;
  house(world);
  NavService& nav = world.service<NavService>();
  nav.bake();
  for (auto _ : state) benchmark::DoNotOptimize(nav.bake());
  state.counters["cached"] = nav.last_bake_cached() ? 1 : 0;
}
BENCHMARK(BM_RebakeHouseCached)->Unit(benchmark::kMicrosecond);

void BM_PathQueryAcrossStoreys(benchmark::State& state) {
  log_set_console(false);
  World world;
  house(world);
  NavService& nav = world.service<NavService>();
  nav.bake();
  NavPath path;
  for (auto _ : state) {
    path = nav.find_path(kFrom, kTo);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["metres"] = path.length();
  state.counters["complete"] = path.complete ? 1 : 0;
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathQueryAcrossStoreys)->Unit(benchmark::kMicrosecond);

void BM_FrameOneWalkingAgent(benchmark::State& state) {
  log_set_console(false);
  World world;
  house(world);
  world.service<NavService>().bake();
  GameObject& villain = world.create("Villain");
  villain.transform().set_position(kFrom);
  NavAgent& agent = villain.add_component<NavAgent>();
  agent.speed = 3.0f;
  agent.stopping_distance = 0.5f;
  bool outward = true;
  agent.set_destination(kTo);
  world.frame(1.0f / 60.0f);
  int replans = 0;
  for (auto _ : state) {
    world.frame(1.0f / 60.0f);
    if (agent.remaining_distance() <= agent.stopping_distance) {
      outward = !outward;
      agent.set_destination(outward ? kTo : kFrom);
      ++replans;
    }
  }
  state.counters["arrivals"] = replans;
}
BENCHMARK(BM_FrameOneWalkingAgent)->Unit(benchmark::kMicrosecond);

}  // namespace
