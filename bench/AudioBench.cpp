// Mixing cost of placed sound: 32 looping placed sources (a third behind a wall) heard by one
// listener, mixed at 48 kHz one 60 Hz frame at a time. "core" is the share of one core that the
// mix takes in real time (the time per frame over 1/60 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

class SinkOutput : public AudioOutput {
 public:
  int sample_rate() const override { return 48000; }
  void write(const float* stereo, int frames) override { benchmark::DoNotOptimize(stereo[frames - 1]); }
  const char* name() const override { return "sink"; }
};

void BM_MixPlacedSources(benchmark::State& state) {
  World world;
  world.service<AudioMixer>().set_output(std::make_unique<SinkOutput>());
  world.create("ears").add_component<AudioListener>();
  GameObject& wall = world.create("wall");
  wall.transform().set_position({0.0f, 0.0f, 5.0f});
  wall.add_component<BoxCollider>().set_size({4.0f, 3.0f, 0.2f});
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject& o = world.create("source " + std::to_string(i));
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    o.transform().set_position({8.0f * std::sin(a), 0.0f, 8.0f * std::cos(a)});
    AudioSource& s = o.add_component<AudioSource>();
    s.clip = synth::noise("noise " + std::to_string(i), 1.5f + 0.1f * static_cast<float>(i), 0.3f,
                          static_cast<uint32_t>(i + 1), 0.5f, 48000);
    s.loop = true;
    s.spatial_blend = 1.0f;
    s.play();
  }
  for (auto _ : state) world.frame(1.0f / 60.0f);
  state.counters["core"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixPlacedSources)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

