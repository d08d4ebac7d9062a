#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "sound/SoundCue.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

// The cue sounds each time its moment comes (false to true), once, in the frame the game raised
// it; a moment already there when the cue starts is not a new one.
TEST(SoundCue, PlaysOnEachRiseOfItsMoment) {
  struct Case {
    const char* name;
    std::vector<bool> moment;  // the condition, frame by frame (the first is seen by start)
    int plays;
  } cases[] = {
      {"raised once and kept", {false, false, true, true, true}, 1},
      {"already raised", {true, true, true}, 0},
      {"raised, cleared, raised again", {false, true, false, true}, 2},
      {"never", {false, false, false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    SoundCue& cue = tw.create("cue").add_component<SoundCue>();
    cue.clip = synth::tone("beep", {800.0f, 800.0f, 0.05f, 0.5f, synth::Wave::Sine});
    bool raised = false;
    cue.when = [&] { return raised; };
    for (size_t frame = 0; frame < c.moment.size(); ++frame) {
      raised = c.moment[frame];
      const int before = cue.Plays();
      tw.step();
      // Heard in the very frame of the rise.
      if (cue.Plays() > before) {
        EXPECT_GT(cue.source->voice_count(), 0);
      }
    }
    EXPECT_EQ(cue.Plays(), c.plays);
  }
}
