// The main-door demo walk, rendered: the demo is played headless once (fixed frame time) and the
// main camera's pose is kept every few frames of the play; then the "GamePlay" house is built in
// a world with a real renderer and every kept pose is drawn at 1280x720 and timed to glFinish.
// The same poses are drawn once more with the trivial shader (flat colour, no light, no fog),
// so that the ratio shows what our shading costs over the floor of the rasteriser.
// Run it under Xvfb (x11) or without a display (SDL's offscreen driver):
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_walk_render
// Two cores: LP_NUM_THREADS=2 taskset -c 0,1 ...; HE_WALK_POSES=N keeps at most N poses;
// HE_WALK_POSE_FILE=PATH keeps the recorded walk in that file and reads it back on later runs
// (the headless play takes a minute); HE_WALK_COLD=1 times the walk without a pass over it first;
// HE_WALK_TIMES=PATH writes each pose's frame time (ms), draws, triangles, most lights a draw and
// lights per mesh.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "autoplay/ScriptedPlayer.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "autoplay/Demos.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"
#include "BenchWindow.h"

using namespace engine;
using autoplay::ScriptedPlayer;

namespace {

struct Pose {
  Vec3 at;
  Quat turn;
  Vec3 torch_at;  // the flashlight, which follows the view a little behind
  Quat torch_turn;
};

constexpr int kPoseEvery = 6;           // frames of the play between kept poses (0.1 s)
constexpr double kMaxDemoSeconds = 1800.0;

WorldOptions world_options(bool headless) {
  WorldOptions o;
  o.headless = headless;
  o.data_dir = headless ? "/tmp/he-bench-walk-headless" : "/tmp/he-bench-walk";
  // A fresh store each run, so that what an earlier run saved does not change the house.
  std::error_code ignored;
  std::filesystem::remove_all(o.data_dir, ignored);
  return o;
}

// The main-door demo, played headless: the camera poses of its time in the house.
std::vector<Pose> record_poses() {
    std::vector<Pose> out;
    scenes::register_all();
    auto demo = autoplay::find_demo("main-door");
    if (!demo) return out;
    World w(world_options(true));
    w.service<SettingsStore>().set_int(saved_keys::kCurrentMode, demo->mode);
    Preferences::Instance().Days(demo->days);
    Preferences::Instance().CurrentDays(0);
    GameObject& runner = w.create("Demo player");
    runner.dont_destroy_on_load();
    ScriptedPlayer& sp = runner.add_component<ScriptedPlayer>();
    std::string error;
    if (!autoplay::configure(sp, *demo, &error)) return out;
    Ref<ScriptedPlayer> player(sp);
    w.load_scene_now(scenes::demo_start_scene());
    const float dt = 1.0f / 60.0f;
    int frame = 0;
    for (double t = 0.0; player && !player->finished() && !player->failed() && t < kMaxDemoSeconds; t += dt) {
      w.frame(dt);
      if (++frame % kPoseEvery != 0 || w.scene_name() != scenes::kGamePlaySceneName) continue;
      GameObject* cam = w.find_with_tag("MainCamera");
      GameObject* torch = w.find("Flashlight");
      if (!cam || !torch || !cam->active_in_hierarchy()) continue;
      out.push_back({cam->transform().position(), cam->transform().rotation(), torch->transform().position(),
                     torch->transform().rotation()});
    }
    return out;
}

// The poses, recorded in a child process: the headless play's memory then stays out of the
// peak resident size that the rendered house is measured by.
std::vector<Pose> read_pose_file(const char* path) {
  std::vector<Pose> out;
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  in.seekg(0, std::ios::end);
  const auto bytes = static_cast<size_t>(in.tellg());
  in.seekg(0);
  out.resize(bytes / sizeof(Pose));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(Pose)));
  if (!in) out.clear();
  return out;
}

std::vector<Pose> recorded_poses() {
  const char* file = std::getenv("HE_WALK_POSE_FILE");
  if (file && *file) {
    std::vector<Pose> kept = read_pose_file(file);
    if (!kept.empty()) return kept;
  }
  std::vector<Pose> out;
  int fds[2];
  if (pipe(fds) != 0) return out;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::vector<Pose> recorded = record_poses();
    const char* p = reinterpret_cast<const char*>(recorded.data());
    size_t left = recorded.size() * sizeof(Pose);
    while (left > 0) {
      ssize_t n = write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::vector<char> bytes;
  char buf[65536];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  out.resize(bytes.size() / sizeof(Pose));
  std::copy_n(bytes.data(), out.size() * sizeof(Pose), reinterpret_cast<char*>(out.data()));
  if (file && *file && !out.empty()) {
    std::ofstream keep(file, std::ios::binary);
    keep.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(Pose)));
  }
  return out;
}

const std::vector<Pose>& walk_poses() {
  static const std::vector<Pose> poses = [] {
    std::vector<Pose> out = recorded_poses();
    if (const char* n = std::getenv("HE_WALK_POSES")) {
      size_t keep = static_cast<size_t>(std::max(1L, std::strtol(n, nullptr, 10)));
      if (out.size() > keep) {
        std::vector<Pose> thinned;
        for (size_t i = 0; i < keep; ++i) thinned.push_back(out[i * out.size() / keep]);
        out.swap(thinned);
      }
    }
    return out;
  }();
  return poses;
}

// CPU time of the whole process (all of the rasteriser's threads), in seconds: steadier than the
// wall clock on a busy machine.
double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// With HE_WALK_MEMORY set: where the resident memory is at the end of the walk, by mapping
// (anonymous memory, which holds the heap and the rasteriser's buffers, and each library).
void print_memory_breakdown() {
  std::ifstream in("/proc/self/smaps");
  std::map<std::string, double> kb;
  std::string line, name = "?";
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
      size_t slash = line.find('/'), bracket = line.find('[');
      if (slash != std::string::npos) {
        name = line.substr(line.rfind('/') + 1);
      } else if (bracket != std::string::npos) {
        name = line.substr(bracket);
      } else {
        name = "[anonymous]";
      }
    } else if (line.rfind("Rss:", 0) == 0) {
      kb[name] += std::strtod(line.c_str() + 4, nullptr);
    }
  }
  std::vector<std::pair<double, std::string>> sorted;
  for (auto& [n, k] : kb) sorted.push_back({k, n});
  std::sort(sorted.rbegin(), sorted.rend());
  for (size_t i = 0; i < sorted.size() && i < 12; ++i)
    std::fprintf(stderr, "  %8.1f MB  %s\n", sorted[i].first / 1024.0, sorted[i].second.c_str());
}

// Arg 0: quality level.
void BM_DemoWalkRendered(benchmark::State& state) {
  log_set_console(false);
  scenes::register_all();
  const std::vector<Pose>& poses = walk_poses();
  if (poses.empty()) {
    state.SkipWithError("the main-door demo kept no pose in the house");
    return;
  }
  WindowOptions options = bench_window_options();
  QualitySettings::set_quality_level(static_cast<int>(state.range(0)));
  Random::seed(1);  // the same house every run and level
  World world(world_options(false));
  Renderer& renderer = world.service<Renderer>();
  std::string error;
  if (!renderer.open(options, &error)) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  world.service<SettingsStore>().set_int(saved_keys::kCurrentMode, 1);
  if (!world.load_scene_now(scenes::kGamePlaySceneName)) {
    state.SkipWithError("the house did not load");
    return;
  }
  // The day's panel and the opening cutscene, then the play's own view.
  for (int i = 0; i < 12 * 60; ++i) world.frame(1.0f / 60.0f);
  GameObject* cam = world.find_with_tag("MainCamera");
  GameObject* torch = world.find("Flashlight");
  if (!cam || !torch) {
    state.SkipWithError("the house has no main camera");
    return;
  }
  auto draw = [&](const Pose& p) {
    cam->transform().set_position(p.at);
    cam->transform().set_rotation(p.turn);
    torch->transform().set_position(p.torch_at);
    torch->transform().set_rotation(p.torch_turn);
    auto begin = std::chrono::steady_clock::now();
    renderer.draw_now();
    renderer.finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  };
  // One pass over the walk first (unless HE_WALK_COLD is set, which times the walk's first
  // sight of everything: what a player meets).
  const int programs_at_load = renderer.stats().programs;
  const bool cold = std::getenv("HE_WALK_COLD") != nullptr;
  if (!cold)
    for (size_t i = 0; i < poses.size(); i += 10) draw(poses[i]);
  const int programs_before_walk = renderer.stats().programs;

  std::vector<double> times, flat;
  long draws = 0, triangles = 0, light_slots = 0, meshes = 0;
  std::vector<Renderer::Stats> pose_stats;
  double cpu = 0.0, flat_cpu = 0.0;
  for (auto _ : state) {
    const double cpu_start = cpu_seconds();
    times.clear();
    draws = triangles = light_slots = meshes = 0;
    pose_stats.clear();
    for (const Pose& p : poses) {
      times.push_back(draw(p));
      const Renderer::Stats& st = renderer.stats();
      draws += st.draw_calls;
      triangles += st.triangles;
      light_slots += st.light_slots;
      meshes += st.instances;
      pose_stats.push_back(st);
    }
    cpu = cpu_seconds() - cpu_start;
    double total = 0.0;
    for (double t : times) total += t;
    state.SetIterationTime(total);
  }
  const int programs_in_walk = renderer.stats().programs - programs_before_walk;
  renderer.set_trivial_shading(true);
  for (size_t i = 0; i < poses.size(); i += 10) draw(poses[i]);
  const double flat_start = cpu_seconds();
  for (const Pose& p : poses) flat.push_back(draw(p));
  flat_cpu = cpu_seconds() - flat_start;
  renderer.set_trivial_shading(false);

  const double n = static_cast<double>(poses.size());
  const double median = percentile(times, 0.5), low = percentile(times, 0.99);
  const double flat_median = percentile(flat, 0.5), flat_low = percentile(flat, 0.99);
  state.counters["poses"] = n;
  state.counters["median_ms"] = median * 1e3;
  state.counters["median_fps"] = 1.0 / median;
  state.counters["low1_ms"] = low * 1e3;
  state.counters["low1_fps"] = 1.0 / low;
  state.counters["flat_median_ms"] = flat_median * 1e3;
  state.counters["flat_low1_ms"] = flat_low * 1e3;
  state.counters["ratio"] = median / flat_median;
  state.counters["cpu_ms"] = cpu / n * 1e3;  // per frame, all threads
  state.counters["flat_cpu_ms"] = flat_cpu / n * 1e3;
  state.counters["cpu_ratio"] = cpu / std::max(flat_cpu, 1e-9);
  state.counters["draws"] = static_cast<double>(draws) / n;
  state.counters["tris"] = static_cast<double>(triangles) / n;
  // Lights a mesh drawn is shaded by, on average over the walk.
  state.counters["lights_per_mesh"] = static_cast<double>(light_slots) / std::max(1.0, static_cast<double>(meshes));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // Frames that took more than twice the median: hitches (a shader built on first use) show here.
  state.counters["slow_frames"] =
      static_cast<double>(std::count_if(times.begin(), times.end(), [&](double t) { return t > 2.0 * median; }));
  // Scene shader variants: built while the house loaded, and built by the timed walk itself
  // (each one a hitch).
  state.counters["programs_load"] = programs_at_load;
  state.counters["programs_walk"] = programs_in_walk;
  if (std::getenv("HE_WALK_MEMORY")) print_memory_breakdown();
  // HE_WALK_TIMES=PATH: each pose's frame time (ms) and what it drew, a line each, to tell the
  // views that are always slow from hitches that move between runs.
  if (const char* path = std::getenv("HE_WALK_TIMES"); path && *path) {
    std::ofstream out(path);
    for (size_t i = 0; i < times.size(); ++i) {
      const Renderer::Stats& st = pose_stats[i];
      out << times[i] * 1e3 << ' ' << st.draw_calls << ' ' << st.triangles << ' ' << st.lights << ' '
          << static_cast<double>(st.light_slots) / std::max(1, st.instances) << '\n';
    }
  }
  QualitySettings::set_quality_level(QualitySettings::kDefaultLevel);
}

}  // namespace

// Quality 3 is the default; 1 and 5 are the ends of the range.
BENCHMARK(BM_DemoWalkRendered)->Arg(3)->Arg(1)->Arg(2)->Arg(4)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
