/*
 * Plays music and interface sounds through SoundManager and measures both the source volumes and
 * the mixed samples. A capturing output takes the place of the speakers and keeps the latest mix,
 * and constant-level clips make each expected loudness a simple product. The tests advance a
 * simulated world past or into the one-second fades and then look at the volume, the track count
 * and whether a Ref still holds its source. Volume factors and the player are static, so every
 * test needs them in their initial state at the start.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "sound/SoundManager.h"
#include "support/TestWorld.h"

using engine::AudioListener;
using engine::AudioSource;
using engine::ClipRef;
using engine::Ref;
using testing_support::TestWorld;

namespace {

// Keeps the last frame's mix, so tests hear what the player would.
class CaptureOutput : public engine::AudioOutput {
 public:
  // Keeps a reference to the caller's buffer, which must therefore live as long as the mixer
  // writes to this output.
  explicit CaptureOutput(std::vector<float>& last) : last_(last) {}
  // At 1000 Hz one sample is one millisecond, the same rate as the test clips, so no resampling
  // disturbs their level.
  int sample_rate() const override { return 1000; }
  // Left and right samples alternate, hence two floats for each frame. Every write replaces the
  // previous mix.
  void write(const float* stereo, int frames) override { last_.assign(stereo, stereo + 2 * frames); }
  const char* name() const override { return "capture"; }

 private:
  std::vector<float>& last_;
};

// A clip of constant level: what is heard is level × the gains on the way.
ClipRef Flat(const char* name, float seconds, float level) {
  // A length of 0.3 s gives 300 mono samples, all of the same level.
  return engine::AudioClip::create(name, 1, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000.0f), level));
}

// Gives each test its own world with the capturing output in place before the first sound.
struct SoundFixture : ::testing::Test {
  TestWorld tw;
  std::vector<float> last;
  ClipRef musicA = Flat("A", 0.3f, 0.2f);  // shorter than the tests: heard only while it loops
  ClipRef musicB = Flat("B", 0.3f, 0.4f);
  ClipRef click = Flat("click", 0.5f, 0.1f);

  void SetUp() override { tw->service<engine::AudioMixer>().set_output(std::make_unique<CaptureOutput>(last)); }
  void TearDown() override { engine::World::clear_scene_registry(); }
  // The first left sample stands for the whole mix, since the clips are constant. Before anything
  // has been written it counts as silence.
  float Heard() const { return last.empty() ? 0.0f : last[0]; }
  SoundManager& Player() { return *SoundManager::Instance; }
  // Null both when no player exists yet and when the player has no current track, so tests can ask
  // at any time.
  AudioSource* Music() { return SoundManager::Instance ? Player().CurrentMusic() : nullptr; }
};

}  // namespace

TEST_F(SoundFixture, MusicFadesInToHalfVolumeAndLoops) {
  SoundManager::PlayMusic(musicA);
  ASSERT_TRUE(SoundManager::Instance);
  EXPECT_TRUE(Player().game_object().survives_scene_load());
  tw.step();
  ASSERT_NE(Music(), nullptr);
  EXPECT_TRUE(Music()->loop);
  EXPECT_GT(Heard(), 0.0f);
  // After one frame the fade has barely begun: audible, but far from the final 0.1.
  EXPECT_LT(Heard(), 0.01f);
  tw.advance(0.5);
  // Half of the one-second fade towards 0.5 gives 0.25; the tolerance allows for frame steps.
  EXPECT_NEAR(Music()->volume, 0.25f, 0.02f);
  tw.advance(0.6);
  EXPECT_FLOAT_EQ(Music()->volume, 0.5f);
  tw.advance(2.0);  // well past the clip's end
  EXPECT_TRUE(Music()->is_playing());
  // Clip level 0.2 times music volume 0.5. As the clip lasts 0.3 s, sound at this point also
  // proves that it loops.
  EXPECT_NEAR(Heard(), 0.1f, 1e-4f);
}

TEST_F(SoundFixture, NewTrackCrossFadesWithTheOldOne) {
  SoundManager::PlayMusic(musicA);
  tw.advance(2.0);
  // A Ref turns false when its object is destroyed, so it can show the removal of the old track
  // where a plain pointer would dangle.
  Ref<AudioSource> old = Music();
  SoundManager::PlayMusic(musicB);
  // The new track is current at once, before its fade has made it audible.
  EXPECT_EQ(Music()->clip, musicB);
  tw.advance(0.5);
  ASSERT_TRUE(old);
  EXPECT_NEAR(old->volume, 0.25f, 0.02f);
  EXPECT_NEAR(Music()->volume, 0.25f, 0.02f);
  EXPECT_EQ(Player().MusicTrackCount(), 2);
  tw.advance(0.6);
  EXPECT_FALSE(old);  // faded out, stopped and removed
  EXPECT_EQ(Player().MusicTrackCount(), 1);
  EXPECT_NEAR(Heard(), 0.4f * 0.5f, 1e-4f);

  // The same track again goes on as it is.
  Ref<AudioSource> current = Music();
  // Asking for the clip that is already playing must neither restart its fade nor add a second
  // track, so source, count and volume all stay.
  SoundManager::PlayMusic(musicB);
  tw.step();
  EXPECT_EQ(Music(), current.get());
  EXPECT_EQ(Player().MusicTrackCount(), 1);
  EXPECT_FLOAT_EQ(Music()->volume, 0.5f);
}

TEST_F(SoundFixture, MusicFactorAndGlobalVolumeReachRunningMusicWithinAFrame) {
  SoundManager::PlayMusic(musicA);
  tw.advance(2.0);
  // The expected level is 0.2 * 0.5 * factor * global; with both at 0.5 that is 0.025.
  struct Case {
    float factor, global, heard;
  } cases[] = {
      {0.0f, 1.0f, 0.0f},  {1.0f, 1.0f, 0.1f},    {0.5f, 1.0f, 0.05f},
      {1.0f, 0.5f, 0.05f}, {0.5f, 0.5f, 0.025f}, {3.0f, 1.0f, 0.1f},  // factors clamp to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << " " << c.global);
    SoundManager::globalMusicVolume = c.factor;
    AudioListener::set_volume(c.global);
    // A single frame has to be enough, as the changed factors apply directly and do not start a
    // fade.
    tw.step();
    EXPECT_NEAR(Heard(), c.heard, 1e-4f);
    EXPECT_TRUE(Music()->is_playing());  // muted, never stopped
  }
}

TEST_F(SoundFixture, NewTrackAtMusicFactorZeroPlaysMutedUntilRaised) {
  SoundManager::globalMusicVolume = 0.0f;
  SoundManager::PlayMusic(musicA);
  float loudest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    tw.step();
    // Keeps the peak over all frames, so even one audible frame during the fade would be caught.
    loudest = std::max(loudest, Heard());
  }
  EXPECT_EQ(loudest, 0.0f);
  EXPECT_TRUE(Music()->is_playing());
  SoundManager::globalMusicVolume = 1.0f;
  // The full 0.1 is there after one frame, so the fade ran to its end while the music was muted.
  tw.step();
  EXPECT_NEAR(Heard(), 0.1f, 1e-4f);
}

TEST_F(SoundFixture, NullClipLogsAndLeavesTheMusicAlone) {
  SoundManager::PlayMusic(musicA);
  tw.advance(2.0);
  SoundManager::PlayMusic(nullptr);
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error, "Sound Manager: Audio clip is null, cannot play music"), 1);
  // Long enough for a fade-out to finish, had the null clip wrongly started one.
  tw.advance(1.5);
  ASSERT_NE(Music(), nullptr);
  EXPECT_EQ(Music()->clip, musicA);
  EXPECT_EQ(Player().MusicTrackCount(), 1);
  EXPECT_NEAR(Heard(), 0.1f, 1e-4f);
}

TEST_F(SoundFixture, SceneLoadEndsTheTrackButNotThePlayer) {
  engine::World::register_scene("SoundTestA", 0, [](engine::World&) {});
  engine::World::register_scene("SoundTestB", 1, [](engine::World&) {});
  ASSERT_TRUE(tw->load_scene_now("SoundTestA"));
  SoundManager::PlayMusic(musicA);
  tw.advance(2.0);
  // Held across the load to show that the same player survives, not a new one in its place.
  Ref<SoundManager> player = SoundManager::Instance;
  tw->load_scene("SoundTestB");
  tw.step();  // loaded at the end of this frame
  tw.step();
  EXPECT_TRUE(player);
  EXPECT_EQ(SoundManager::Instance.get(), player.get());
  EXPECT_EQ(Music(), nullptr);
  EXPECT_EQ(Player().MusicTrackCount(), 0);
  EXPECT_EQ(Heard(), 0.0f);

  SoundManager::PlayMusic(musicB);  // the new scene's music starts from silence
  // The one-second fade is over: 0.4 * 0.5 = 0.2.
  tw.advance(1.1);
  EXPECT_NEAR(Heard(), 0.2f, 1e-4f);
}

TEST_F(SoundFixture, StopMusicFadesEveryTrackOutInRealTimeAndEndsIt) {
  SoundManager::StopMusic();  // no player, no track: nothing happens
  EXPECT_FALSE(SoundManager::Instance);
  SoundManager::PlayMusic(musicA);
  tw.advance(2.0);
  Ref<AudioSource> a = Music();
  SoundManager::PlayMusic(musicB);
  tw.advance(0.5);  // A half faded out, B half faded in
  Ref<AudioSource> b = Music();
  // A source outside the player, with a clip of 3 s that outlasts the fades below, shows that
  // StopMusic leaves other sounds alone.
  Ref<AudioSource> other = tw.create("Speaker").add_component<AudioSource>();
  other->play_one_shot(Flat("footsteps", 3.0f, 0.1f));

  tw->set_time_scale(0.0f);  // a paused game still fades
  SoundManager::StopMusic();
  // No track is current from this moment, although the old ones are still fading.
  EXPECT_EQ(Music(), nullptr);
  tw.advance(0.5);
  ASSERT_TRUE(b);
  // B had reached 0.25 when it was stopped, and half of the fade-out leaves 0.125. Starting from
  // the full 0.5 would give 0.25 instead.
  EXPECT_NEAR(b->volume, 0.125f, 0.02f) << "from where its fade-in had got to";
  EXPECT_TRUE(other->is_playing());
  // Together 1.05 s, just past the end of the fade, so both tracks must be gone.
  tw.advance(0.55);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(Player().MusicTrackCount(), 0);
  EXPECT_TRUE(other->is_playing()) << "other sources play on";
  // Silenced by hand, so that the level below measures what the music tracks leave behind.
  other->stop();
  tw.step();
  EXPECT_EQ(Heard(), 0.0f);
  EXPECT_EQ(SoundManager::globalMusicVolume, 1.0f);
  EXPECT_FALSE(AudioListener::paused());

  // Stopping again does nothing; new music plays as usual, from silence.
  SoundManager::StopMusic();
  SoundManager::PlayMusic(musicB);
  tw.advance(1.1);
  ASSERT_NE(Music(), nullptr);
  EXPECT_FLOAT_EQ(Music()->volume, 0.5f);
  EXPECT_EQ(tw.log().entries().size(), 0u);
}

TEST_F(SoundFixture, SecondPlayerInASceneLeavesTheFirstInCharge) {
  SoundManager& first = SoundManager::Get();
  Ref<SoundManager> second = tw.create("Menu SoundManager").add_component<SoundManager>();
  // The second player gives way within a frame; Instance must still point to the first, which
  // Get() created.
  tw.step();
  EXPECT_EQ(SoundManager::Instance.get(), &first);
  EXPECT_EQ(tw->find_objects_of_type<SoundManager>().size(), 1u);
  EXPECT_FALSE(second);  // removed itself
}

TEST_F(SoundFixture, UISoundsPlayAtDoubleVolumeTimesTheirFactorEvenWhilePaused) {
  // The level heard is 0.1 * 2 * factor, so a factor of 0.25 gives 0.05. The last case repeats
  // full volume with audio paused and expects no difference.
  struct Case {
    float factor;
    bool paused;
    float heard;
  } cases[] = {{1.0f, false, 0.2f}, {0.25f, false, 0.05f}, {0.0f, false, 0.0f}, {1.0f, true, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << " " << c.paused);
    SoundManager::globalUISoundsVolume = c.factor;
    AudioListener::set_paused(c.paused);
    SoundManager::PlayUISound(click);
    tw.step();
    EXPECT_NEAR(Heard(), c.heard, 1e-4f);
    // The clip lasts 0.5 s. Without this wait its voice would add to the next case's level.
    tw.advance(0.6);  // the click is over
    EXPECT_EQ(Player().UISource()->voice_count(), 0);
  }
  SoundManager::PlayUISound(nullptr);
  EXPECT_EQ(tw.log().errors(), 1);
}

TEST_F(SoundFixture, MusicAndItsFadeHoldWhileAudioIsPaused) {
  SoundManager::PlayMusic(musicA);
  tw.advance(0.5);
  const float before = Music()->volume;
  AudioListener::set_paused(true);
  // Twice the length of the fade, so the volume would have reached 0.5 if the fade ignored the
  // pause.
  tw.advance(2.0);
  EXPECT_EQ(Heard(), 0.0f);
  EXPECT_FLOAT_EQ(Music()->volume, before);
  AudioListener::set_paused(false);
  // With the 0.5 s before the pause this makes 1.1 s of unpaused time, enough to complete the
  // fade.
  tw.advance(0.6);
  EXPECT_FLOAT_EQ(Music()->volume, 0.5f);
}

TEST_F(SoundFixture, CrossFadeGoesOnWhileTheGameIsFrozen) {
  SoundManager::PlayMusic(musicA);
  tw.advance(2.0);
  Ref<AudioSource> old = Music();
  SoundManager::PlayMusic(musicB);
  tw.advance(0.5);
  // An end panel stops game time, not the fade, which runs in real time.
  tw->set_time_scale(0.0f);
  // The fade has 0.5 s behind it, and the 0.6 s with frozen game time must finish it. Pausing the
  // audio holds a fade; a time scale of 0 does not.
  tw.advance(0.6);
  EXPECT_FALSE(old);
  EXPECT_EQ(Player().MusicTrackCount(), 1);
  EXPECT_FLOAT_EQ(Music()->volume, 0.5f);
  EXPECT_NEAR(Heard(), 0.4f * 0.5f, 1e-4f);
}
