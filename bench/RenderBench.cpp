// A rendered frame of a furnished night scene: 500 lit boxes, fog, a flashlight and three
// lamps, and a UI panel with text, at 1280x720 through the real renderer (Mesa's software
// rasteriser on CI machines). Each frame ends with glFinish, so the time is the whole frame.
// Run it under Xvfb (x11) or without a display (SDL's offscreen driver):
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render
// LP_NUM_THREADS=2 (with taskset -c 0,1) gives the figure of a two-core machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "BenchWindow.h"

using namespace engine;

namespace {

constexpr int kBoxes = 500;
constexpr int kFrames = 300;

void build_scene(World& w) {
  RenderSettings::set_fog(true);
  RenderSettings::set_fog_start(3.0f);
  RenderSettings::set_fog_end(18.0f);
  RenderSettings::set_fog_color({0.02f, 0.02f, 0.03f});
  RenderSettings::set_ambient_light({0.08f, 0.08f, 0.1f});

  GameObject& cam = w.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0.0f, 1.7f, -12.0f});
  cam.transform().set_euler_angles({10.0f, 0.0f, 0.0f});
  cam.add_component<Camera>();
  Light& torch = cam.add_component<Light>(LightType::Spot);
  torch.range = 20.0f;
  torch.intensity = 2.5f;
  torch.spot_angle = 50.0f;
  for (float x : {-6.0f, 0.0f, 6.0f}) {
    GameObject& lamp = w.create("Lamp");
    lamp.transform().set_position({x, 2.5f, -2.0f + x});
    Light& l = lamp.add_component<Light>(LightType::Point);
    l.color = {1.0f, 0.7f, 0.4f};
    l.range = 8.0f;
  }

  GameObject& floor = w.create("Floor");
  floor.transform().set_local_scale({3.0f, 1.0f, 3.0f});
  floor.add_component<MeshRenderer>(PrimitiveType::Plane, Material::of_color(0.3f, 0.22f, 0.15f));
  // Furniture-sized boxes spread over the floor (25 x 20), stacked in places.
  for (int i = 0; i < kBoxes - 1; ++i) {
    GameObject& b = w.create("Box");
    float x = static_cast<float>(i % 25) * 1.1f - 13.2f;
    float z = static_cast<float>((i / 25) % 20) * 1.2f - 8.0f;
    float h = 0.4f + 0.3f * static_cast<float>(i % 4);
    b.transform().set_position({x, h * 0.5f, z});
    b.transform().set_euler_angles({0.0f, static_cast<float>(i * 37 % 90), 0.0f});
    b.transform().set_local_scale({0.7f, h, 0.6f});
    b.add_component<MeshRenderer>(PrimitiveType::Box,
                                  Material::of_color(0.3f + 0.1f * (i % 3), 0.25f, 0.2f + 0.05f * (i % 5)));
  }

  GameObject& canvas = w.create("Canvas");
  canvas.add_component<Canvas>();
  UiRect& panel = ui_element(canvas, "Panel");
  panel.place({0.0f, 0.0f}, {32.0f, 32.0f}, {460.0f, 150.0f});
  panel.pivot = {0.0f, 0.0f};
  Image& bg = panel.game_object().add_component<Image>();
  bg.sprite = Sprite::rounded_rect(92, 30, 8.0f);
  bg.color = Vec4(0.0f, 0.0f, 0.0f, 0.6f);
  UiRect& title = ui_element(panel.game_object(), "Title");
  title.stretch({20.0f, 14.0f}, {20.0f, 14.0f});
  Text& t = title.game_object().add_component<Text>();
  t.text = "House Escape\nA rendered frame of 500 boxes";
  t.font_size = 36;
  t.bold = true;
}

void BM_RenderedFrame(benchmark::State& state) {
  log_set_console(false);
  WindowOptions options = bench_window_options();
  World world;
  Renderer& renderer = world.service<Renderer>();
  std::string error;
  if (!renderer.open(options, &error)) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  QualitySettings::set_quality_level(static_cast<int>(state.range(0)));
  {
    World::BuildScope scope(world);
    build_scene(world);
  }
  for (int i = 0; i < 5; ++i) {  // warm up: shader compiles, texture uploads
    world.frame(1.0f / 60.0f);
    renderer.finish();
  }

  std::vector<double> times;
  times.reserve(kFrames);
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    world.frame(1.0f / 60.0f);
    renderer.finish();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(seconds);
    times.push_back(seconds);
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];
  state.counters["median_ms"] = median * 1e3;
  state.counters["p90_ms"] = times[times.size() * 9 / 10] * 1e3;
  state.counters["fps"] = 1.0 / median;
  state.counters["draws"] = renderer.stats().draw_calls;
  state.counters["meshes"] = renderer.stats().instances;
  state.counters["lights"] = renderer.stats().lights;
  QualitySettings::set_quality_level(QualitySettings::kDefaultLevel);
}

}  // namespace

// Quality levels: 3 is the default (full resolution, no MSAA, 4 lights).
BENCHMARK(BM_RenderedFrame)
    ->Arg(3)
    ->Arg(1)
    ->Arg(5)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
