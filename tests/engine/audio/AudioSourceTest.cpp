/*
 * Checks how long sources play and what stops, holds or restarts them, on a headless world where
 * frames of 0.1 s stand in for real time. Tests set up a constant clip, start it, step a number of
 * frames and then read the state from the source: playing or not, position and number of voices.
 * The main clip and the one-shots are separate voices of one source, and the source counts as
 * playing while one of them lasts. The last test covers the listener's static volume and pause,
 * which must not leak from one world to the next.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A constant clip at 1000 frames per second, so that lengths are exact frame counts.
ClipRef flat(float seconds, float value = 0.5f, int channels = 1) {
  // Rounds to whole frames first and multiplies by the channels afterwards, so the sample count
  // stays a multiple of the channel count.
  return AudioClip::create("flat", channels, 1000,
                           std::vector<float>(static_cast<size_t>(seconds * 1000.0f + 0.5f) * channels, value));
}

// Frames of 0.1 s on the headless (null) mixer.
struct AudioFixture : ::testing::Test {
  TestWorld tw{0.1f};
  AudioSource& source = tw.create("speaker").add_component<AudioSource>();
};

}  // namespace

TEST_F(AudioFixture, HeadlessWorldUsesTheNullOutput) {
  EXPECT_STREQ(tw->service<AudioMixer>().output().name(), "null");
}

TEST_F(AudioFixture, IsPlayingLastsAsLongAsTheClipAlsoAtTimeScaleZero) {
  // At scale 0 game time stands still, yet the 0.5 s clip must still end after five frames:
  // playback follows unscaled time.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    tw->set_time_scale(scale);
    source.clip = flat(0.5f);
    source.play();
    EXPECT_TRUE(source.is_playing());
    tw.step(2);
    EXPECT_NEAR(source.time(), 0.2f, 1e-4f);
    tw.step(2);
    EXPECT_TRUE(source.is_playing());
    tw.step(1);
    EXPECT_FALSE(source.is_playing());
    // The position goes back to 0 at the end instead of staying at the clip's length.
    EXPECT_EQ(source.time(), 0.0f);
  }
}

TEST_F(AudioFixture, PlayRestartsTheMainClipAndKeepsOneShots) {
  source.clip = flat(0.3f);
  source.play();
  source.play_one_shot(flat(1.0f));
  tw.step(2);
  source.play();  // restart: 0.3 s from now
  // The restart replaces the main voice. If it added one, there would be three.
  EXPECT_EQ(source.voice_count(), 2);
  tw.step(3);
  EXPECT_EQ(source.voice_count(), 1);  // main ended, the one-shot goes on
  EXPECT_TRUE(source.is_playing());
}

TEST_F(AudioFixture, OneShotsOverlapAndKeepTheSourcePlaying) {
  source.play_one_shot(flat(0.3f));
  tw.step(1);
  source.play_one_shot(flat(0.3f));
  EXPECT_EQ(source.voice_count(), 2);
  tw.step(2);  // first ends at 0.3
  EXPECT_EQ(source.voice_count(), 1);
  EXPECT_TRUE(source.is_playing());
  tw.step(1);  // second ends at 0.4
  EXPECT_FALSE(source.is_playing());
  // The mixer must also forget the source once its last voice has ended.
  EXPECT_EQ(tw->service<AudioMixer>().sounding_sources(), 0);
}

TEST_F(AudioFixture, StopDisableAndDeactivateSilenceEverything) {
  using Silence = void (*)(AudioSource&);
  const Silence ways[] = {
      [](AudioSource& s) { s.stop(); },
      [](AudioSource& s) { s.set_enabled(false); },
      [](AudioSource& s) { s.game_object().set_active(false); },
  };
  for (Silence silence : ways) {
    // Undoes the previous round, which may have left the component disabled or the object
    // inactive; play() would then be refused.
    source.set_enabled(true);
    source.game_object().set_active(true);
    source.clip = flat(1.0f);
    source.play();
    source.play_one_shot(flat(1.0f));
    tw.step(1);
    silence(source);
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(source.voice_count(), 0);
  }
  // An inactive source does not start.
  tw.log().clear();
  // The last round left the object inactive, so both calls are refused and log one line each, two
  // in all.
  source.play();
  source.play_one_shot(flat(1.0f));
  EXPECT_FALSE(source.is_playing());
  EXPECT_EQ(tw.log().count_containing("disabled audio source of 'speaker'"), 2);
}

TEST_F(AudioFixture, DestroyedSourceLeavesTheMixer) {
  source.clip = flat(1.0f);
  source.play();
  tw.step(1);
  // Destruction waits for the end of the frame, hence the steps before the mixer is asked.
  destroy(source.game_object());
  tw.step(2);
  EXPECT_EQ(tw->service<AudioMixer>().sounding_sources(), 0);
}

TEST_F(AudioFixture, LoopRepeatsUntilCleared) {
  source.clip = flat(0.25f);
  source.loop = true;
  source.play();
  // A round is 2.5 frames, so the wrap must carry the remainder. Starting again from 0 at each
  // wrap would take three frames per round and leave the position at 0.1 here.
  tw.step(10);  // 1.0 s = four rounds
  EXPECT_TRUE(source.is_playing());
  EXPECT_NEAR(source.time(), 0.0f, 1e-3f);
  tw.step(1);
  EXPECT_NEAR(source.time(), 0.1f, 1e-3f);
  // Clearing the flag affects the voice already playing: from 0.1 the next two frames pass 0.25
  // and end it.
  source.loop = false;
  tw.step(2);  // ends at 0.25 into this round
  EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioFixture, PitchChangesHowLongAClipSounds) {
  source.clip = flat(0.4f);
  // At double speed 0.4 s of clip lasts 0.2 s, two frames.
  source.pitch = 2.0f;
  source.play();
  tw.step(2);
  EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioFixture, ListenerPauseFreezesSourcesExceptThoseThatIgnoreIt) {
  AudioSource& ui = tw.create("ui").add_component<AudioSource>();
  ui.ignore_listener_pause = true;
  source.clip = ui.clip = flat(0.5f);
  source.play();
  ui.play();
  tw.step(1);
  AudioListener::set_paused(true);
  // Two seconds are far more than the 0.5 s clip: `ui` runs out, while `source` stays at 0.1 and
  // still reports that it plays.
  tw.step(20);
  EXPECT_TRUE(source.is_playing());
  EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
  EXPECT_FALSE(ui.is_playing());
  AudioListener::set_paused(false);
  // Playback goes on from 0.1, so three frames reach 0.4 and the fourth reaches the end.
  tw.step(3);
  EXPECT_TRUE(source.is_playing());
  tw.step(1);
  EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioFixture, SourcePauseHoldsAndReportsNotPlaying) {
  source.clip = flat(0.5f);
  source.play();
  tw.step(1);
  source.pause();
  EXPECT_FALSE(source.is_playing());
  tw.step(10);
  // Resumes at the held 0.1. The second spent paused does not count.
  source.unpause();
  EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
  EXPECT_TRUE(source.is_playing());
}

TEST_F(AudioFixture, PlayOnAwakePlaysWhenEnabled) {
  GameObject& o = tw.create("ambience");
  // Deactivated before the component is added, so that the clip and the flag are set by the time
  // it is first enabled.
  o.set_active(false);
  auto& s = o.add_component<AudioSource>();
  s.clip = flat(1.0f);
  s.play_on_awake = true;
  EXPECT_FALSE(s.is_playing());
  o.set_active(true);
  EXPECT_TRUE(s.is_playing());
}

TEST(AudioListenerTest, VolumeIsClampedAndStaticsReset) {
  {
    // This world has to be gone before the next one is made, so that the changed volume and pause
    // meet a change of worlds.
    TestWorld tw;
    AudioListener::set_volume(3.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::set_volume(0.25f);
    AudioListener::set_paused(true);
  }
  TestWorld tw;
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(AudioListener::paused());
}
