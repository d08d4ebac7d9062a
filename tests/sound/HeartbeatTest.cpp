#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "sound/Heartbeat.h"
#include "sound/PlacedFootsteps.h"
#include "support/RecordAudioOutput.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Beats heard in the capture: rises of the left channel's level through a threshold.
int onsets(const std::vector<float>& mix) {
  int n = 0;
  bool above = false;
  for (size_t i = 0; i < mix.size(); i += 2) {
    const bool now = std::abs(mix[i]) > 0.1f;
    if (now && !above) ++n;
    if (now) above = true;
    if (std::abs(mix[i]) < 0.01f) above = false;
  }
  return n;
}

}  // namespace

// Heard from the mix: no beat far away, then faster beats the closer the villain comes; a villain
// that is not after the player makes none.
TEST(Heartbeat, QuickensAsAHuntingVillainClosesIn) {
  TestWorld tw{1.0f / 60.0f};
  std::vector<float> mix;
  tw->service<AudioMixer>().set_output(std::make_unique<testing_support::RecordAudioOutput>(mix, 8000));
  GameObject& player = tw.create("player");
  player.add_component<AudioListener>();
  GameObject& villain = tw.create("villain");
  bool after_player = true;
  Heartbeat& heart = player.add_component<Heartbeat>();
  heart.beat = synth::tone("beat", {60.0f, 60.0f, 0.12f, 0.8f, synth::Wave::Square}, 8000);
  heart.villains = {Ref<GameObject>(villain)};
  heart.hunting = [&](const GameObject&) { return after_player; };
  struct Case {
    float distance;
    bool hunting;
    int min_beats, max_beats;  // in 6 s
  } cases[] = {
      {14.0f, true, 0, 0}, {9.0f, true, 6, 7}, {7.0f, true, 7, 9}, {3.0f, true, 13, 14}, {3.0f, false, 0, 0},
  };
  int previous = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << (c.hunting ? " hunting" : " not hunting"));
    villain.transform().set_position({0.0f, 0.0f, c.distance});
    after_player = c.hunting;
    tw.step(60);  // settle: the last beat of the previous case dies away
    mix.clear();
    tw.step(360);
    const int beats = onsets(mix);
    EXPECT_GE(beats, c.min_beats);
    EXPECT_LE(beats, c.max_beats);
    if (c.hunting && previous >= 0) {
      EXPECT_GT(beats, previous);
    }
    if (c.hunting) previous = beats;
  }
  EXPECT_FLOAT_EQ(Heartbeat::IntervalAt(Heartbeat::kFastDistance), Heartbeat::kFastInterval);
  EXPECT_FLOAT_EQ(Heartbeat::IntervalAt(Heartbeat::kStartDistance), Heartbeat::kSlowInterval);
  EXPECT_EQ(Heartbeat::IntervalAt(Heartbeat::kStartDistance + 0.1f), 0.0f);
}

// A walking body steps once per stride; standing still or a teleport makes no step.
TEST(PlacedFootsteps, StepsOncePerStride) {
  TestWorld tw{0.1f};
  GameObject& walker = tw.create("walker");
  PlacedFootsteps& feet = walker.add_component<PlacedFootsteps>();
  feet.steps = {synth::silence("step", 0.05f)};
  feet.stride = 0.5f;
  tw.step(1);
  for (int i = 0; i < 20; ++i) {  // 2 m at 1 m/s
    walker.transform().translate({0.1f, 0.0f, 0.0f});
    tw.step(1);
  }
  EXPECT_EQ(feet.Steps(), 4);
  tw.step(10);
  EXPECT_EQ(feet.Steps(), 4);
  walker.transform().translate({50.0f, 0.0f, 0.0f});
  tw.step(1);
  EXPECT_EQ(feet.Steps(), 4);
  ASSERT_TRUE(feet.Source());
  EXPECT_EQ(feet.Source()->spatial_blend, 1.0f);
}
