#include <gtest/gtest.h>

#include <vector>

#include "AvatarScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "game/avatar/footsteps.h"

using namespace engine;
using namespace avatar_test;
using testing_support::TestWorld;

namespace {

ClipRef Step(float seconds) {
  synth::ToneDesc d;
  d.seconds = seconds;
  return synth::tone("step", d);
}

// The house's player walking forward at `speed` with footsteps on its object.
struct Walk {
  Walk(float frame_dt, float speed, float clip_seconds = 0.3f) : tw(frame_dt), player(tw) {
    Floor(tw);
    source = &player.object->add_component<AudioSource>();
    source->clip = Step(clip_seconds);
    steps = &player.object->add_component<footsteps>();
    steps->a = *source;
    player.kit->walk_speed = speed;
  }
  // Lets the controller land and waits out the pause after any step that the landing (or the
  // first stride, which lifts the capsule to its skin gap) sounded.
  void Settle() { tw.step(60); }
  // Frames (from now) in which a footstep started, over `frames` frames.
  std::vector<int> Run(int frames) {
    std::vector<int> started;
    bool was = source->is_playing();
    float time_before = source->time();
    for (int i = 0; i < frames; ++i) {
      tw.step();
      bool now = source->is_playing();
      // A start is a silent source playing, or the main voice jumping back to its start.
      if ((now && !was) || (now && source->time() < time_before)) started.push_back(i);
      was = now;
      time_before = source->time();
    }
    return started;
  }
  TestWorld tw;
  KitPlayer player;
  AudioSource* source = nullptr;
  footsteps* steps = nullptr;
};

}  // namespace

// The pause after a step is counted down by the physics step length once per frame, so steps
// come every 50 frames whatever the frame rate.
TEST(FootstepsTest, StepsComeEveryFiftyFramesAtAnyFrameRate) {
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(dt);
    Walk w(dt, 3.0f);
    w.Settle();
    w.tw->service<Input>().set_axis("Vertical", 1.0f);
    std::vector<int> started = w.Run(160);
    ASSERT_GE(started.size(), 3u);
    for (size_t i = 1; i < started.size(); ++i) {
      int gap = started[i] - started[i - 1];
      EXPECT_GE(gap, 49);
      EXPECT_LE(gap, 51);
    }
    EXPECT_NEAR(glm::length(w.player.controller->velocity()), 3.0f, 0.05f);
  }
}

TEST(FootstepsTest, NoStepWhenTooSlowOrWhileTheSourcePlays) {
  // 0.19 m/s is below the threshold of 0.2.
  {
    Walk w(1.0f / 60.0f, 0.19f);
    w.tw->service<Input>().set_axis("Vertical", 1.0f);
    w.Settle();
    EXPECT_TRUE(w.Run(120).empty());
    EXPECT_NEAR(glm::length(w.player.controller->velocity()), 0.19f, 0.01f);
  }
  // A source still playing (here a long clip) is left alone; the step comes once it is silent.
  {
    Walk w(1.0f / 60.0f, 3.0f, 2.0f);
    w.Settle();
    w.source->play();
    w.tw->service<Input>().set_axis("Vertical", 1.0f);
    std::vector<int> started = w.Run(150);
    ASSERT_FALSE(started.empty());
    EXPECT_GE(started[0], 115);  // not before the 2 s clip has ended
  }
  // Standing still: the countdown still runs, so the first step after it is at once.
  {
    Walk w(1.0f / 60.0f, 3.0f);
    w.Settle();
    w.steps->footstepTime = 0.5f;
    w.tw.step(40);
    EXPECT_NEAR(w.steps->footstepTime, 0.5f - 40 * 0.02f, 1e-4f);
    w.tw->service<Input>().set_axis("Vertical", 1.0f);
    std::vector<int> started = w.Run(5);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_LE(started[0], 1);
  }
}
