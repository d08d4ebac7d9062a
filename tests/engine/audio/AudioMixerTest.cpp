/*
 * Swaps the mixer's output for one that records, steps a test world by fixed frame times, and
 * compares the recorded samples, sample counts and voice lifetimes with values worked out by hand.
 * Further tests build a second, windowed world to see which output it opens and what reaches
 * stderr, and follow the listener's position as listeners are switched off and added. Sounds are
 * constant-valued clips, so a single sample of the mix shows the gain that was applied.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Keeps the last frame's mix.
class CaptureOutput : public AudioOutput {
 public:
  // Keeps references, because the mixer owns this object while the test reads the results from its
  // own variables.
  explicit CaptureOutput(std::vector<float>& last, int& frames_total) : last_(last), total_(frames_total) {}
  int sample_rate() const override { return 1000; }
  void write(const float* stereo, int frames) override {
    // Samples are interleaved left, right, so a frame count of 100 means 200 floats. Each write
    // replaces the one before; only the total accumulates.
    last_.assign(stereo, stereo + 2 * frames);
    total_ += frames;
  }
  const char* name() const override { return "capture"; }

 private:
  std::vector<float>& last_;
  int& total_;
};

ClipRef flat(float seconds, float value) {
  // Adding 0.5 rounds to the nearest sample, so a product just under a whole number does not lose
  // one.
  return AudioClip::create("flat", 1, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000.0f + 0.5f), value));
}

struct MixFixture : ::testing::Test {
  // A frame of 0.1 s at the capture output's 1000 Hz is 100 samples. The world is declared before
  // `source`, whose initializer uses it.
  TestWorld tw{0.1f};
  std::vector<float> last;
  int total = 0;
  AudioSource& source = tw.create("speaker").add_component<AudioSource>();
  void SetUp() override { tw->service<AudioMixer>().set_output(std::make_unique<CaptureOutput>(last, total)); }
  // -99 lies far from every expected level, so a test in which nothing was mixed fails.
  float left() const { return last.empty() ? -99.0f : last[0]; }
  float right() const { return last.empty() ? -99.0f : last[1]; }
};

}  // namespace

TEST_F(MixFixture, GainIsVolumeTimesScaleTimesListenerVolume) {
  // Expected is 0.2 times the three factors: 0.5 volume and 0.5 listener give 0.05. The scale may
  // go above 1 (2.0 gives 0.4).
  struct Case {
    float volume, listener, scale;
    bool mute;
    float expected;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, false, 0.2f},  {0.5f, 1.0f, 1.0f, false, 0.1f}, {0.5f, 0.5f, 1.0f, false, 0.05f},
      {1.0f, 1.0f, 2.0f, false, 0.4f},  {4.0f, 1.0f, 1.0f, false, 0.2f},  // volume clamps to 1
      {1.0f, 1.0f, 1.0f, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.volume << " " << c.listener << " " << c.scale << " " << c.mute);
    // The clip lasts ten frames and each case steps one, so the previous voice must be stopped or
    // it would add to this mix.
    source.stop();
    source.volume = c.volume;
    source.mute = c.mute;
    AudioListener::set_volume(c.listener);
    source.play_one_shot(flat(1.0f, 0.2f), c.scale);
    tw.step(1);
    EXPECT_NEAR(left(), c.expected, 1e-6f);
    EXPECT_NEAR(right(), c.expected, 1e-6f);
  }
}

TEST_F(MixFixture, OverlappingVoicesAddUpAndTheSumIsClipped) {
  source.play_one_shot(flat(1.0f, 0.3f));
  source.play_one_shot(flat(1.0f, 0.3f));
  tw.step(1);
  EXPECT_NEAR(left(), 0.6f, 1e-6f);
  // The first two voices still sound, so the sum is 0.3 + 0.3 + 0.9 = 1.5, cut to exactly 1.
  source.play_one_shot(flat(1.0f, 0.9f));
  tw.step(1);
  EXPECT_EQ(left(), 1.0f);
}

TEST_F(MixFixture, PanMovesTheSoundToOneSide) {
  source.pan = -1.0f;
  source.play_one_shot(flat(1.0f, 0.5f));
  tw.step(1);
  EXPECT_NEAR(left(), 0.5f, 1e-6f);
  EXPECT_NEAR(right(), 0.0f, 1e-6f);
}

TEST_F(MixFixture, OutputGetsOneFrameOfSamplesPerFrameAndSilenceWhenPaused) {
  source.play_one_shot(flat(1.0f, 0.5f));
  tw.step(1);
  EXPECT_EQ(total, 100);
  AudioListener::set_paused(true);
  tw.step(1);
  EXPECT_EQ(total, 200);
  EXPECT_EQ(left(), 0.0f);
  // Fractional frame times add up without drift.
  tw.set_frame_dt(1.0f / 60.0f);
  // Each frame is worth 16.67 samples. Cutting every frame to 16 would give 960 in a second;
  // carrying the remainder gives 1000, on top of the 200 so far.
  tw.step(60);
  EXPECT_NEAR(total, 1200, 1);
}

TEST_F(MixFixture, MixedPlaybackEndsLikeTheNullOutput) {
  source.clip = flat(0.5f, 0.5f);
  source.play();
  // The clip lasts five frames: still playing after four, over after the fifth.
  tw.step(4);
  EXPECT_TRUE(source.is_playing());
  tw.step(1);
  EXPECT_FALSE(source.is_playing());
}

TEST(AudioDeviceTest, WindowedWorldOpensTheDeviceOrFallsBackWithOneLine) {
  TestWorld tw;
  WorldOptions opts;
  opts.data_dir = tw.data_dir();
  opts.headless = false;
  World windowed(opts);
  AudioMixer& mixer = windowed.service<AudioMixer>();
  const std::string name = mixer.output().name();
  // Both outcomes pass, since the machine may have no sound device; the fallback must log exactly
  // one line.
  if (name == "null") {
    EXPECT_EQ(tw.log().count_containing("Audio: no sound device"), 1);
  } else {
    EXPECT_EQ(name, "sdl");
  }
  auto& s = windowed.create("speaker").add_component<AudioSource>();
  s.clip = flat(0.2f, 0.5f);
  s.play();
  // 0.3 s outlasts the 0.2 s clip with either output.
  for (int i = 0; i < 3; ++i) windowed.frame(0.1f);
  EXPECT_FALSE(s.is_playing());
}

// Opening the device through ALSA on a machine without a sound card (or with one) writes nothing
// of ALSA's own to stderr: our one log line is all a player sees.
TEST(AudioDeviceTest, OpeningThroughAlsaPrintsNoRawAlsaLines) {
  TestWorld tw;
  const char* was = std::getenv("SDL_AUDIODRIVER");
  // Copied, because the setenv below may invalidate the pointer getenv returned.
  const std::string previous = was ? was : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  const std::string err_file = (tw.data_dir() / "stderr.txt").string();
  std::fflush(stderr);
  const int saved = dup(2);
  FILE* f = std::fopen(err_file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // Redirects the descriptor itself, so text a C library writes to stderr is caught as well.
  dup2(fileno(f), 2);
  std::string name;
  {
    WorldOptions opts;
    opts.data_dir = tw.data_dir();
    opts.headless = false;
    // This world is destroyed before stderr is restored, so whatever closing the device prints is
    // captured too.
    World windowed(opts);
    name = windowed.service<AudioMixer>().output().name();
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(f);
  if (was) {
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  std::ifstream in(err_file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("ALSA lib"), std::string::npos) << name << ": " << text.str();
}

// When the view passes to a camera without a listener (the listener's object disabled), the ears
// stay where they were: a sound next to the player is still next to them, not heard from the
// world's origin.
TEST(AudioListenerPose, StaysWhereItWasWhileNoListenerIsEnabled) {
  TestWorld tw;
  AudioMixer& mixer = tw->service<AudioMixer>();
  EXPECT_EQ(mixer.listener_pose().position, Vec3(0.0f));  // never a listener: the origin
  GameObject& ears = tw.create("ears");
  ears.add_component<AudioListener>();
  ears.transform().set_position({12.0f, 1.6f, -4.0f});
  tw.step();
  EXPECT_EQ(mixer.listener_pose().position, Vec3(12.0f, 1.6f, -4.0f));
  ears.set_active(false);
  tw.step();
  EXPECT_EQ(mixer.listener_pose().position, Vec3(12.0f, 1.6f, -4.0f));
  // The ears at z = -4 are not turned, so a point at z = -3 lies 1 ahead of them.
  EXPECT_NEAR(mixer.to_listener_space({12.0f, 1.6f, -3.0f}).z, 1.0f, 1e-5f);
  GameObject& other = tw.create("other ears");
  other.add_component<AudioListener>();
  other.transform().set_position({1.0f, 2.0f, 3.0f});
  tw.step();
  EXPECT_EQ(mixer.listener_pose().position, Vec3(1.0f, 2.0f, 3.0f));
}
