#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/platform/SettingsStore.h"
#include "sound/Captions.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

// The words of a line, for a listener facing +z: the same listener space as the pan.
TEST(Captions, LinesNameTheSoundAndWhereItIs) {
  struct Case {
    Vec3 at;  // listener space
    bool placed;
    const char* what;
    const char* line;
  } cases[] = {
      {{0.0f, 3.0f, 1.0f}, true, "footsteps", "[footsteps above]"},
      {{2.0f, -3.2f, 0.0f}, true, "footsteps", "[footsteps below]"},
      {{-4.0f, 0.0f, 0.5f}, true, "door creaks", "[door creaks, left]"},
      {{5.0f, 0.5f, -1.0f}, true, "breathing", "[breathing, right]"},
      {{0.5f, 0.0f, -6.0f}, true, "laughter", "[laughter behind you]"},
      {{0.5f, 0.0f, 6.0f}, true, "laughter", "[laughter, ahead]"},
      {{0.0f, 2.5f, 9.0f}, true, "footsteps", "[footsteps, ahead]"},  // far along, a little up: same storey
      {{-4.0f, 0.0f, 0.0f}, false, "heartbeat", "[heartbeat]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Captions::Line(c.what, c.at, c.placed), c.line);
}

namespace {

struct CaptionsFixture : ::testing::Test {
  TestWorld tw{1.0f / 60.0f};
  GameObject& ears = tw.create("ears");
  GameObject& villain = tw.create("villain");
  AudioSource& voice = villain.add_component<AudioSource>();
  Captions& captions = tw.create("captions").add_component<Captions>();
  ClipRef ha = synth::tone("ha", {300.0f, 300.0f, 0.3f, 0.5f, synth::Wave::Saw});
  std::string text;
  int changes = 0;

  void SetUp() override {
    ears.add_component<AudioListener>();
    ears.transform().set_position({0.0f, 1.6f, 0.0f});
    voice.spatial_blend = 1.0f;
    voice.min_distance = 2.0f;
    voice.max_distance = 30.0f;
    voice.rolloff = Rolloff::Linear;
    captions.cues = {{Ref<AudioSource>(voice), "laughter"}};
    captions.on_change = [this](const std::string& t) {
      text = t;
      ++changes;
    };
  }
  void laugh_at(Vec3 at) {
    villain.transform().set_position(at);
    voice.play_one_shot(ha);
    tw.step();
  }
};

}  // namespace

TEST_F(CaptionsFixture, OffByDefaultAndSavedUnderItsKey) {
  EXPECT_FALSE(Captions::Enabled());
  laugh_at({0.0f, 1.6f, -5.0f});
  EXPECT_TRUE(captions.Lines().empty());
  EXPECT_EQ(changes, 0);
  Captions::SetEnabled(true);
  EXPECT_EQ(tw->service<SettingsStore>().get_int(Captions::kEnabledKey, 0), 1);
  tw.step(30);  // the last laugh is over
  laugh_at({0.0f, 1.6f, -5.0f});
  ASSERT_EQ(captions.Lines().size(), 1u);
  EXPECT_EQ(text, "[laughter behind you]");
  Captions::SetEnabled(false);
  tw.step();
  EXPECT_TRUE(captions.Lines().empty());
  EXPECT_EQ(text, "");
}

// A line appears when the sound starts, follows the listener's turn, is refreshed rather than
// repeated, is not made for a sound too far to hear, and goes after a few seconds.
TEST_F(CaptionsFixture, LinesComeWithTheSoundAndGo) {
  Captions::SetEnabled(true);
  struct Step {
    const char* what;
    Vec3 at;
    float ears_yaw;  // degrees
    std::vector<std::string> lines;
  } steps[] = {
      {"to the left", {-6.0f, 1.6f, 0.0f}, 0.0f, {"[laughter, left]"}},
      {"the listener turned round", {-6.0f, 1.6f, 0.0f}, 180.0f, {"[laughter, right]"}},
      {"upstairs", {1.0f, 4.6f, 1.0f}, 0.0f, {"[laughter above]"}},
      {"out of earshot", {0.0f, 1.6f, 29.9f}, 0.0f, {"[laughter above]"}},  // the old line stays
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ears.transform().set_rotation(glm::angleAxis(glm::radians(s.ears_yaw), Vec3(0.0f, 1.0f, 0.0f)));
    tw.step(20);
    laugh_at(s.at);
    EXPECT_EQ(captions.Lines(), s.lines);
  }
  tw.advance(Captions::kLineSeconds + 0.1);
  EXPECT_TRUE(captions.Lines().empty());
  EXPECT_EQ(text, "");
}
