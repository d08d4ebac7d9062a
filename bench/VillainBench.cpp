// Two patrolling villains in a house-sized plan (20 x 15 m: six rooms off a hall, door gaps,
// furniture): each with a NavAgent, an Animator, OrvellaControl and a senses trigger (one of
// each variant), walking between way points in the rooms and idling 6 s at each. One benchmark
// iteration is one whole headless frame at 60 fps (fixed physics steps, updates, agents,
// animators). The player stands outside, so the villains only patrol.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "game/villain/OrvellaControl.h"
#include "game/villain/OrvellaDetection.h"
#include "game/villain/OrvellaDetection2.h"

using namespace engine;

namespace {

constexpr float kWallH = 2.8f;
constexpr float kWallT = 0.2f;

void block(World& w, Vec3 lo, Vec3 hi, bool walkable) {
  GameObject& o = w.create("Block");
  o.transform().set_position((lo + hi) * 0.5f);
  NavMeshSource& s = o.add_component<NavMeshSource>();
  s.set_box(hi - lo);
  s.walkable = walkable;
  o.add_component<BoxCollider>().set_size(hi - lo);
}

// A wall along x (z fixed) or along z (x fixed) with door gaps given as [from, to] along it.
void wall(World& w, Vec2 a, Vec2 b, std::vector<Vec2> doors = {}) {
  const bool along_x = a.y == b.y;
  float start = along_x ? a.x : a.y;
  const float end = along_x ? b.x : b.y;
  doors.push_back(Vec2(end, end));
  for (Vec2 d : doors) {
    if (d.x > start) {
      if (along_x)
        block(w, Vec3(start, 0, a.y - kWallT / 2), Vec3(d.x, kWallH, a.y + kWallT / 2), false);
      else
        block(w, Vec3(a.x - kWallT / 2, 0, start), Vec3(a.x + kWallT / 2, kWallH, d.x), false);
    }
    start = d.y;
  }
}

void house(World& w) {
  block(w, Vec3(-0.5f, -0.2f, -0.5f), Vec3(20.5f, 0.0f, 15.5f), true);
  wall(w, {0, 0}, {20, 0}, {{9, 10.2f}});
  wall(w, {0, 15}, {20, 15});
  wall(w, {0, 0}, {0, 15});
  wall(w, {20, 0}, {20, 15});
  wall(w, {8, 0}, {8, 15}, {{3, 4.2f}, {10, 11.2f}});
  wall(w, {0, 7.5f}, {8, 7.5f}, {{3, 4.2f}});
  wall(w, {8, 7.5f}, {20, 7.5f}, {{12, 13.2f}});
  wall(w, {14, 7.5f}, {14, 15}, {{11, 12.2f}});
  for (Vec2 p : {Vec2(2, 2), Vec2(5, 12), Vec2(11, 3), Vec2(11, 12), Vec2(17, 11), Vec2(5, 5)})
    block(w, Vec3(p.x - 0.5f, 0, p.y - 0.4f), Vec3(p.x + 0.5f, 0.8f, p.y + 0.4f), false);
}

GameObject& villain(World& w, const char* name, Vec3 at, const std::vector<Ref<GameObject>>& points,
                    GameObject& player, bool mainSenses) {
  GameObject& o = w.create(name);
  o.transform().set_position(at);
  NavAgent& agent = o.add_component<NavAgent>();
  agent.speed = 1.0f;
  agent.stopping_distance = 0.3f;
  Animator& anim = o.add_component<Animator>();
  anim.add_state("Idle", 1.0f, true);
  anim.add_state("Walk", 1.0f, true);
  anim.add_state("Run", 0.6f, true);
  anim.add_state("Attack", 1.0f);
  anim.add_any_state_transition("Attack").when("attack");
  anim.add_transition("Idle", "Walk").when("isWalking");
  anim.add_transition("Idle", "Run").when("isrun");
  anim.add_transition("Walk", "Idle").when("idle");
  anim.add_transition("Walk", "Run").when("isrun");
  anim.add_transition("Run", "Idle").when("idle");
  anim.add_transition("Run", "Walk").when("isWalking");
  AudioSource& source = o.add_component<AudioSource>();
  o.add_component<OrvellaControl>().wayPoints = points;
  SphereCollider& sense = o.add_component<SphereCollider>();
  sense.set_is_trigger(true);
  sense.set_radius(4.0f);
  w.create("Model", &o);
  w.create("Warning", &o).set_active(false);
  if (mainSenses) {
    OrvellaDetection& d = o.add_component<OrvellaDetection>();
    d.player = player;
    d.source = source;
  } else {
    OrvellaDetection2& d = o.add_component<OrvellaDetection2>();
    d.player = player;
    d.source = source;
  }
  return o;
}

// The patrol plan both villain benchmarks walk: the house baked, its ten way points, and the
// player standing outside it.
struct Patrol {
  std::vector<Ref<GameObject>> points;
  GameObject* player = nullptr;
};
Patrol patrol(World& world) {
  Random::seed(7);
  house(world);
  world.service<NavService>().bake();
  Patrol p;
  for (Vec3 at : {Vec3(2, 0, 5), Vec3(6, 0, 2), Vec3(3, 0, 11), Vec3(6, 0, 14), Vec3(11, 0, 6),
                  Vec3(17, 0, 3), Vec3(11, 0, 9), Vec3(17, 0, 13), Vec3(12, 0, 14), Vec3(10, 0, 1)}) {
    GameObject& wp = world.create("Way point");
    wp.transform().set_position(at);
    p.points.push_back(wp);
  }
  GameObject& player = world.create("Player");
  player.set_tag("Player");
  player.transform().set_position(Vec3(30.0f, 0.9f, 30.0f));
  player.add_component<CapsuleCollider>();
  p.player = &player;
  return p;
}

void BM_FrameTwoPatrollingVillains(benchmark::State& state) {
  log_set_console(false);
  World world;
  Patrol plan = patrol(world);
  std::vector<Ref<GameObject>>& points = plan.points;
  GameObject& player = *plan.player;

  GameObject& a = villain(world, "Orvella", Vec3(4, 0, 4), points, player, true);
  GameObject& b = villain(world, "Thadrek", Vec3(16, 0, 10), points, player, false);
  for (int i = 0; i < 120; ++i) world.frame(1.0f / 60.0f);

  // Shows that the villains really walk the house (metres per game minute, both together).
  Vec3 lastA = a.transform().position(), lastB = b.transform().position();
  double walked = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    world.frame(1.0f / 60.0f);
    ++frames;
    Vec3 pa = a.transform().position(), pb = b.transform().position();
    walked += distance(pa, lastA) + distance(pb, lastB);
    lastA = pa;
    lastB = pb;
  }
  state.counters["metres_per_minute"] = frames ? walked / (static_cast<double>(frames) / 3600.0) : 0.0;
}
BENCHMARK(BM_FrameTwoPatrollingVillains)->Unit(benchmark::kMicrosecond);

// Twenty villains patrolling the same plan (one with the main senses, the others with the
// second senses), spread over its rooms; the player stands outside.
void BM_FrameTwentyPatrollingVillains(benchmark::State& state) {
  log_set_console(false);
  World world;
  Patrol plan = patrol(world);
  std::vector<Ref<GameObject>>& points = plan.points;
  GameObject& player = *plan.player;
  std::vector<GameObject*> villains;
  for (int i = 0; i < 20; ++i) {
    const Vec3 at(1.5f + 3.5f * static_cast<float>(i % 5), 0.0f, 1.5f + 3.6f * static_cast<float>(i / 5));
    villains.push_back(&villain(world, i == 0 ? "Orvella" : "Thadrek", at, points, player, i == 0));
  }
  for (int i = 0; i < 120; ++i) world.frame(1.0f / 60.0f);
  std::vector<Vec3> last;
  for (GameObject* v : villains) last.push_back(v->transform().position());
  double walked = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    world.frame(1.0f / 60.0f);
    ++frames;
    for (size_t i = 0; i < villains.size(); ++i) {
      Vec3 p = villains[i]->transform().position();
      walked += distance(p, last[i]);
      last[i] = p;
    }
  }
  state.counters["metres_per_minute_each"] =
      frames ? walked / 20.0 / (static_cast<double>(frames) / 3600.0) : 0.0;
}
BENCHMARK(BM_FrameTwentyPatrollingVillains)->Unit(benchmark::kMicrosecond);

}  // namespace
