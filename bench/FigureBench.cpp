// The five villain figures animated together: each with its Animator playing its figure's clips
// (walk for three, run, idle) and a FigureMotion on top (gait rate, head turned to a target,
// one of them laughing). One iteration is one headless frame of the world at 60 fps with
// nothing else in it, so the time is the sampling and posing of five figures; the counter
// us_per_villain divides it by five. A second benchmark times only the sampling of the walk
// clip on the CPU (figures::sample_pose), the pose used for pictures.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "figures/FigureBuilder.h"
#include "figures/FigureMotion.h"
#include "figures/VillainFigures.h"

using namespace engine;

namespace {

void BM_FrameOfFiveAnimatedVillains(benchmark::State& state) {
  log_set_console(false);
  World world;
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
    figures::add_clips(a, f);
    figures::FigureMotion& m = v.add_component<figures::FigureMotion>();
    m.figure = &f;
    m.root = root;
    m.animator = a;
    m.target = target;
    m.sees_target = [] { return true; };
    const bool laughs = k == 4;
    m.laughing = [laughs] { return laughs; };
  }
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
