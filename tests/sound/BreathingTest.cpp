#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "sound/Breathing.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

// A villain breathes slowly while it walks and pants on the hunt, from where it is, and not at
// all while it is out of the scene.
TEST(Breathing, PantsOnTheHuntAndIsPlaced) {
  struct Case {
    const char* what;
    bool hurried, active;
    int min_breaths, max_breaths;  // in 10 s
  } cases[] = {
      {"walking", false, true, 3, 4},
      {"hunting", true, true, 9, 10},
      {"out of the scene", true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw{1.0f / 60.0f};
    GameObject& v = tw.create("villain");
    Breathing& b = v.add_component<Breathing>();
    b.breaths = {synth::tone("in", {200.0f, 200.0f, 0.5f, 0.3f}), synth::tone("out", {180.0f, 180.0f, 0.5f, 0.3f})};
    const bool hurried = c.hurried;
    b.hurried = [hurried] { return hurried; };
    v.set_active(c.active);
    tw.advance(10.0);
    EXPECT_GE(b.Breaths(), c.min_breaths);
    EXPECT_LE(b.Breaths(), c.max_breaths);
    ASSERT_NE(b.Source(), nullptr);
    EXPECT_EQ(b.Source()->spatial_blend, 1.0f);
    EXPECT_EQ(b.Source()->bus, AudioBus::Voices);
  }
}
