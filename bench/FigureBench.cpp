// The five villain figures animated together: each with its Animator playing its figure's clips
// (walk for three, run, idle) and a FigureMotion on top (gait rate, head turned to a target,
// one of them laughing). One iteration is one headless frame of the world at 60 fps with
// nothing else in it, so the time is the sampling and posing of five figures; the counter
// us_per_villain divides it by five. A second benchmark times only the sampling of the walk
// clip on the CPU (figures::sample_pose), the pose used for pictures. A third runs the five
// through changes of clip every 0.4 s (walk, run, idle and back), so that about half of its
// frames cross-fade two clips: the cost of fading against the first.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "figures/FigureBuilder.h"
#include "figures/FigureMotion.h"
#include "figures/VillainFigures.h"

using namespace engine;

namespace {

// The five villains in `world`, each animated as in the game; with `changing`, their animators
// take the game's transitions between idle, walk and run.
std::vector<Animator*> five_villains(World& world, bool changing) {
  std::vector<Animator*> out;
  GameObject& target = world.create("Player");
  target.transform().set_position(Vec3(0.0f, 0.0f, 3.0f));
  const char* states[] = {"Walk", "Walk", "Run", "Idle", "Walk"};
  for (int k = 0; k < figures::kVillainFigureCount; ++k) {
    const figures::Figure& f = figures::villain_figure(k);
    GameObject& v = world.create(f.name);
    v.transform().set_position(Vec3(static_cast<float>(k) - 2.0f, 0.0f, 0.0f));
    GameObject& root = figures::build_figure(world, v, f);
    Animator& a = v.add_component<Animator>();
    for (const char* s : {"Idle", "Walk", "Run", "Attack"}) a.add_state(s, 1.0f, true);
    a.set_entry_state(states[k]);
    if (changing) {
      a.add_transition("Idle", "Walk").when("isWalking");
      a.add_transition("Walk", "Run").when("isrun");
      a.add_transition("Run", "Idle").when("idle");
    }
    figures::add_clips(a, f);
    out.push_back(&a);
    figures::FigureMotion& m = v.add_component<figures::FigureMotion>();
    m.figure = &f;
    m.root = root;
    m.animator = a;
    m.target = target;
    m.sees_target = [] { return true; };
    const bool laughs = k == 4;
    m.laughing = [laughs] { return laughs; };
  }
  return out;
}

void BM_FrameOfFiveAnimatedVillains(benchmark::State& state) {
  log_set_console(false);
  World world;
  five_villains(world, false);
  for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);
  // Shows that the figures really move: how far the first walker's left foot went per frame.
  GameObject* foot = nullptr;
  if (GameObject* v = world.find(figures::villain_figure(0).name))
    for (GameObject* o : world.all_objects())
      if (o->name() == "FootL" && &o->transform().root() == &v->transform()) foot = o;
  double moved = 0.0;
  Vec3 last = foot ? foot->transform().position() : Vec3(0.0f);
  for (auto _ : state) {
    world.frame(1.0f / 60.0f);
    if (foot) {
      Vec3 p = foot->transform().position();
      moved += distance(p, last);
      last = p;
    }
  }
  state.counters["foot_mm_per_frame"] = state.iterations() ? 1000.0 * moved / static_cast<double>(state.iterations()) : 0.0;
  state.counters["us_per_villain"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * figures::kVillainFigureCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FrameOfFiveAnimatedVillains)->Unit(benchmark::kMicrosecond);

void BM_FrameOfFiveVillainsChangingClips(benchmark::State& state) {
  log_set_console(false);
  World world;
  GameObject& target = world.create("Player");
  target.transform().set_position(Vec3(0.0f, 0.0f, 3.0f));
  std::vector<Animator*> animators = five_villains(world, true);
  const char* next[] = {"isWalking", "isrun", "idle"};
  int frame = 0, fading = 0;
  for (auto _ : state) {
    if (frame % 24 == 0)
      for (Animator* a : animators) {
        for (const char* p : next) a->set_bool(p, false);
        a->set_bool(next[(frame / 24) % 3], true);
      }
    world.frame(1.0f / 60.0f);
    for (Animator* a : animators) fading += a->fading() ? 1 : 0;
    ++frame;
  }
  state.counters["fading_share"] = frame ? static_cast<double>(fading) / (5.0 * frame) : 0.0;
  state.counters["us_per_villain"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * figures::kVillainFigureCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FrameOfFiveVillainsChangingClips)->Unit(benchmark::kMicrosecond);

void BM_SampleWalkPose(benchmark::State& state) {
  const figures::Figure& f = figures::villain_figure(0);
  const figures::Clip* walk = f.clip("Walk");
  float t = 0.0f;
  for (auto _ : state) {
    figures::Pose p = figures::sample_pose(f, walk, t);
    benchmark::DoNotOptimize(p.world.data());
    t += 1.0f / 60.0f;
  }
}
BENCHMARK(BM_SampleWalkPose)->Unit(benchmark::kMicrosecond);

}  // namespace
