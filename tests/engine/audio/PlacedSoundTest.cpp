#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/physics/BoxCollider.h"
#include "support/RecordAudioOutput.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr int kRate = 48000;

ClipRef sine(float hz, float amplitude = 0.5f) {
  return synth::tone("sine", {hz, hz, 1.0f, amplitude, synth::Wave::Sine}, kRate);
}

[[maybe_unused]] float db(float ratio) { return 20.0f * std::log10(std::max(ratio, 1e-9f)); }

// A listener at the origin looking along +z, and one looping placed source.
struct PlacedFixture : ::testing::Test {
  TestWorld tw{1.0f / 60.0f};
  std::vector<float> mix;
  GameObject& ears = tw.create("ears");
  GameObject& speaker_object = tw.create("speaker");
  AudioSource& speaker = speaker_object.add_component<AudioSource>();

  void SetUp() override {
    ears.add_component<AudioListener>();
    tw->service<AudioMixer>().set_output(std::make_unique<testing_support::RecordAudioOutput>(mix, kRate));
    speaker.spatial_blend = 1.0f;
    speaker.loop = true;
    speaker.clip = sine(440.0f);
    speaker.min_distance = 1.0f;
    speaker.max_distance = 40.0f;
  }
  // Plays for `frames` frames and returns the RMS of each channel over the last half second.
  std::pair<float, float> listen(Vec3 at, int frames = 60) {
    speaker_object.transform().set_position(at);
    if (!speaker.is_playing()) speaker.play();
    mix.clear();
    tw.step(frames);
    const size_t window = std::min(mix.size() / 2, static_cast<size_t>(kRate / 2));
    double l = 0.0, r = 0.0;
    for (size_t f = mix.size() / 2 - window; f < mix.size() / 2; ++f) {
      l += double(mix[2 * f]) * mix[2 * f];
      r += double(mix[2 * f + 1]) * mix[2 * f + 1];
    }
    return {static_cast<float>(std::sqrt(l / window)), static_cast<float>(std::sqrt(r / window))};
  }
  float level(Vec3 at, int frames = 60) {
    auto [l, r] = listen(at, frames);
    return std::sqrt(0.5f * (l * l + r * r));
  }
};

}  // namespace

TEST_F(PlacedFixture, RendersThroughOpenAl) {
  listen({0.0f, 0.0f, 2.0f}, 2);
  EXPECT_TRUE(tw->service<AudioMixer>().placed_rendering());
}

// OpenAL Soft's stereo panning: a source at the side is heard on that side only, one ahead or
// behind on both alike, and the far channel falls off smoothly as the source turns away.
TEST_F(PlacedFixture, PanFollowsTheDirectionOfTheSource) {
  const float full = 0.5f / std::sqrt(2.0f) / 3.0f;  // sine RMS at 3 m, logarithmic roll-off
  struct Case {
    float azimuth;  // degrees, + to the right
    float left_minus_right_db_min, left_minus_right_db_max;
  } cases[] = {
      {-90.0f, 30.0f, 200.0f}, {90.0f, -200.0f, -30.0f}, {-30.0f, 10.0f, 15.0f}, {30.0f, -15.0f, -10.0f},
      {0.0f, -0.1f, 0.1f},     {180.0f, -0.1f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.azimuth);
    const float a = glm::radians(c.azimuth);
    auto [l, r] = listen({3.0f * std::sin(a), 0.0f, 3.0f * std::cos(a)});
    const float diff = db(l) - db(r);
    EXPECT_GE(diff, c.left_minus_right_db_min);
    EXPECT_LE(diff, c.left_minus_right_db_max);
    if (std::abs(c.azimuth) == 90.0f) {
      EXPECT_NEAR(db(std::max(l, r)), db(full), 0.5f);
    }
  }
}

TEST_F(PlacedFixture, TurningTheListenerMovesTheSoundToTheOtherSide) {
  auto [l0, r0] = listen({-3.0f, 0.0f, 0.0f});
  EXPECT_GT(db(l0) - db(r0), 30.0f);
  ears.transform().set_euler_angles({0.0f, 180.0f, 0.0f});  // now facing -z: the source is on the right
  auto [l1, r1] = listen({-3.0f, 0.0f, 0.0f});
  EXPECT_GT(db(r1) - db(l1), 30.0f);
}

TEST_F(PlacedFixture, LevelFollowsTheRolloffWithinOneDecibel) {
  for (Rolloff rolloff : {Rolloff::Logarithmic, Rolloff::Linear}) {
    speaker.rolloff = rolloff;
    speaker.min_distance = 1.0f;
    speaker.max_distance = 20.0f;
    const float reference = level({0.0f, 0.0f, 1.0f});
    for (float d : {0.5f, 2.0f, 4.0f, 8.0f, 16.0f, 30.0f}) {
      SCOPED_TRACE(testing::Message() << (rolloff == Rolloff::Linear ? "linear " : "logarithmic ") << d);
      const float expected = AudioMixer::distance_gain(speaker, d);
      const float heard = level({0.0f, 0.0f, d}) / reference;
      if (expected < 1e-3f) {
        EXPECT_LT(heard, 1e-3f);
      } else {
        EXPECT_NEAR(db(heard), db(expected), 1.0f);
      }
    }
  }
  // The laws themselves: -6 dB per doubling, and a straight line to silence.
  speaker.rolloff = Rolloff::Logarithmic;
  EXPECT_NEAR(AudioMixer::distance_gain(speaker, 4.0f), 0.25f, 1e-6f);
  speaker.rolloff = Rolloff::Linear;
  EXPECT_NEAR(AudioMixer::distance_gain(speaker, 10.5f), 0.5f, 1e-6f);
}

// A wall between source and listener: quieter by half or more, and the highs cut further than
// the lows.
TEST_F(PlacedFixture, AWallBetweenMuffles) {
  struct Band {
    float hz;
    float clear = 0.0f, walled = 0.0f;
  } bands[] = {{200.0f}, {9000.0f}};
  GameObject& wall = tw.create("wall");
  wall.transform().set_position({0.0f, 0.0f, 3.0f});
  wall.add_component<BoxCollider>().set_size({6.0f, 3.0f, 0.2f});
  wall.set_active(false);
  for (Band& b : bands) {
    speaker.stop();
    speaker.clip = sine(b.hz);
    wall.set_active(false);
    b.clear = level({0.0f, 0.0f, 6.0f});
    EXPECT_LT(speaker.occlusion_amount(), 0.01f);
    wall.set_active(true);
    b.walled = level({0.0f, 0.0f, 6.0f});
    EXPECT_GT(speaker.occlusion_amount(), 0.99f);
  }
  const float low_drop = db(bands[0].clear) - db(bands[0].walled);
  const float high_drop = db(bands[1].clear) - db(bands[1].walled);
  EXPECT_GE(low_drop, 6.0f);
  EXPECT_GE(high_drop, low_drop + 6.0f);
  // The source's own body does not hide it.
  wall.set_active(false);
  speaker_object.add_component<BoxCollider>().set_size({0.6f, 1.8f, 0.6f});
  level({0.0f, 0.0f, 6.0f});
  EXPECT_LT(speaker.occlusion_amount(), 0.01f);
}

// A sound that starts takes the occlusion of now, not the one its source was left with when it
// last sounded (through a wall since taken away, or in the clear before a wall came between).
TEST_F(PlacedFixture, ANewSoundStartsWithTheOcclusionOfNow) {
  GameObject& wall = tw.create("wall");
  wall.transform().set_position({0.0f, 0.0f, 3.0f});
  wall.add_component<BoxCollider>().set_size({6.0f, 3.0f, 0.2f});
  speaker_object.transform().set_position({0.0f, 0.0f, 6.0f});
  speaker.loop = false;
  speaker.clip = synth::tone("bright", {6000.0f, 6000.0f, 0.5f, 0.5f, synth::Wave::Sine}, kRate);
  // The level of the first 100 ms of a fresh play.
  auto first_tenth = [&] {
    mix.clear();
    speaker.play();
    tw.step(6);
    double e = 0.0;
    for (float v : mix) e += double(v) * v;
    return static_cast<float>(std::sqrt(e / std::max<size_t>(1, mix.size())));
  };
  struct Case {
    const char* name;
    bool walled_before, walled_now;
  } cases[] = {{"the wall taken away", true, false}, {"a wall come between", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wall.set_active(c.walled_now);
    tw.step(30);
    const float settled = first_tenth();  // played twice in this state: the reference
    tw.step(30);
    wall.set_active(c.walled_before);
    speaker.play();
    tw.step(40);  // played out where it was
    wall.set_active(c.walled_now);
    tw.step(30);  // silent meanwhile: no ray is cast for it
    const float heard = first_tenth();
    EXPECT_NEAR(speaker.occlusion_amount(), c.walled_now ? 1.0f : 0.0f, 0.01f);
    EXPECT_NEAR(db(heard), db(settled), 1.0f);
    tw.step(30);
  }
}

// A placed sound comes from its point on the object: a mouth above the feet is heard over a
// sill that hides the feet, and from the side the point is on.
TEST_F(PlacedFixture, ASoundComesFromItsPointOnItsObject) {
  GameObject& sill = tw.create("sill");
  sill.transform().set_position({0.0f, -1.0f, 1.5f});
  sill.add_component<BoxCollider>().set_size({4.0f, 0.6f, 0.1f});
  struct Case {
    const char* name;
    Vec3 offset;
    bool occluded;
    float left_minus_right_db_min;
  } cases[] = {{"the feet, behind the sill", {0.0f, 0.0f, 0.0f}, true, -1.0f},
               {"the mouth, over it", {0.0f, 1.5f, 0.0f}, false, -1.0f},
               {"a point to the left, clear", {-3.0f, 1.5f, -3.0f}, false, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    speaker.stop();
    speaker.placed_offset = c.offset;
    auto [l, r] = listen({0.0f, -1.5f, 3.0f});
    EXPECT_NEAR(speaker.occlusion_amount(), c.occluded ? 1.0f : 0.0f, 0.01f);
    EXPECT_GE(db(l) - db(r), c.left_minus_right_db_min);
  }
}

// Thirty-two loud sources in phase: the mix never leaves -1..1 and keeps the shape of a sine
// (a clipped sum would be near square: RMS close to its peak).
TEST_F(PlacedFixture, TheLimiterKeepsManySourcesFromClipping) {
  speaker.stop();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 32; ++i) {
    AudioSource& s = tw.create("loud " + std::to_string(i)).add_component<AudioSource>();
    s.clip = sine(300.0f, 0.9f);
    s.loop = true;
    s.spatial_blend = i % 2 ? 1.0f : 0.0f;
    s.play();
  }
  mix.clear();
  tw.step(60);
  float peak = 0.0f;
  double sum = 0.0;
  const size_t from = mix.size() / 2;
  for (size_t i = from; i < mix.size(); i += 2) {
    peak = std::max(peak, std::abs(mix[i]));
    sum += double(mix[i]) * mix[i];
  }
  const float rms = static_cast<float>(std::sqrt(sum / ((mix.size() - from) / 2)));
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.9f);
  EXPECT_NEAR(rms / peak, 1.0f / std::sqrt(2.0f), 0.03f);
}

TEST_F(PlacedFixture, BusAndMasterVolumesScaleTheirSources) {
  speaker.spatial_blend = 0.0f;
  struct Case {
    AudioBus bus;
    float bus_volume, master, expected;
  } cases[] = {
      {AudioBus::Effects, 1.0f, 1.0f, 1.0f}, {AudioBus::Music, 0.5f, 1.0f, 0.5f},
      {AudioBus::Voices, 0.5f, 0.5f, 0.25f}, {AudioBus::UI, 1.0f, 0.0f, 0.0f},
      {AudioBus::Effects, 2.0f, 1.0f, 1.0f},  // clamped to 1
  };
  const float full = level({0.0f, 0.0f, 0.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.bus) << " " << c.bus_volume << " " << c.master);
    speaker.bus = c.bus;
    AudioMixer::set_bus_volume(AudioBus::Music, 1.0f);
    AudioMixer::set_bus_volume(c.bus, c.bus_volume);
    AudioMixer::set_master_volume(c.master);
    EXPECT_NEAR(level({0.0f, 0.0f, 0.0f}), full * c.expected, 1e-3f);
  }
}

// Headless (null output) a placed one-shot lasts as long as with a device.
TEST(PlacedSoundHeadless, PlacedVoicesEndOnTimeWithoutOutput) {
  TestWorld tw{0.1f};
  tw.create("ears").add_component<AudioListener>();
  AudioSource& s = tw.create("speaker").add_component<AudioSource>();
  s.spatial_blend = 1.0f;
  s.play_one_shot(synth::silence("half second", 0.5f, kRate));
  tw.step(4);
  EXPECT_TRUE(s.is_playing());
  tw.step(2);
  EXPECT_FALSE(s.is_playing());
}

TEST(WavFileOutput, WritesTheMixThatReadsBack) {
  const auto path = std::filesystem::temp_directory_path() / ("mix-" + std::to_string(getpid()) + ".wav");
  {
    std::string error;
    auto out = make_wav_file_output(path, nullptr, &error);
    ASSERT_TRUE(out) << error;
    EXPECT_EQ(out->sample_rate(), kMixFileSampleRate);
    std::vector<float> frames;
    for (int i = 0; i < 1000; ++i) frames.insert(frames.end(), {0.5f, -0.25f});
    out->write(frames.data(), 1000);
    out->write(frames.data(), 500);
  }
  ClipRef back = AudioClip::load_wav(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->sample_rate(), kMixFileSampleRate);
  EXPECT_EQ(back->frames(), 1500u);
  EXPECT_NEAR(back->sample(1499, 0), 0.5f, 1e-4f);
  EXPECT_NEAR(back->sample(1499, 1), -0.25f, 1e-4f);
  std::string error;
  EXPECT_FALSE(make_wav_file_output("/nonexistent-folder/x.wav", nullptr, &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos);
}
