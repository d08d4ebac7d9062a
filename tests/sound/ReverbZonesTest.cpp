#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "sound/ReverbZones.h"
#include "support/RecordAudioOutput.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr int kRate = 48000;

// Two rooms side by side with a 0.2 m wall between (x 4.9..5.1), a room above the first, and
// a yard beyond.
struct ZonesFixture : ::testing::Test {
  TestWorld tw{1.0f / 60.0f};
  GameObject& ears = tw.create("ears");
  ReverbZones& zones = tw.create("rooms").add_component<ReverbZones>();

  void SetUp() override {
    ears.add_component<AudioListener>();
    zones.zones = {
        {"bedroom", {0.0f, -100.0f, 0.0f}, {4.9f, 3.0f, 5.0f}, RoomReverb::SmallRoom},
        {"bathroom", {5.1f, -100.0f, 0.0f}, {10.0f, 3.0f, 5.0f}, RoomReverb::TiledBathroom},
        {"landing", {0.0f, 3.0f, 0.0f}, {4.9f, 6.0f, 5.0f}, RoomReverb::Stairwell},
        {"yard", {-20.0f, -100.0f, 5.0f}, {30.0f, 3.0f, 30.0f}, RoomReverb::Outside},
    };
  }
};

}  // namespace

// The listener walks through the rooms; the mixer's reverb follows, and holds the last room's
// while the listener is inside the wall or off the map.
TEST_F(ZonesFixture, TheListenersRoomSetsTheMixersReverb) {
  struct Step {
    const char* where;
    Vec3 at;
    RoomReverb expected;
  } walk[] = {
      {"nowhere yet", {-50.0f, 1.6f, -50.0f}, RoomReverb::None},
      {"bedroom", {2.0f, 1.6f, 2.0f}, RoomReverb::SmallRoom},
      {"inside the wall", {5.0f, 1.6f, 2.0f}, RoomReverb::SmallRoom},
      {"bathroom", {7.0f, 1.6f, 2.0f}, RoomReverb::TiledBathroom},
      {"back in the wall", {5.0f, 1.6f, 2.0f}, RoomReverb::TiledBathroom},
      {"upstairs over the bedroom", {2.0f, 4.6f, 2.0f}, RoomReverb::Stairwell},
      {"bedroom again", {2.0f, 1.6f, 2.0f}, RoomReverb::SmallRoom},
      {"yard", {2.0f, 1.6f, 12.0f}, RoomReverb::Outside},
      {"off the map", {2.0f, 1.6f, 90.0f}, RoomReverb::Outside},
      {"crouched low in the bathroom", {7.0f, 0.2f, 2.0f}, RoomReverb::TiledBathroom},
  };
  AudioMixer& mixer = tw->service<AudioMixer>();
  for (const Step& s : walk) {
    SCOPED_TRACE(s.where);
    ears.transform().set_position(s.at);
    tw.step();
    EXPECT_EQ(mixer.room_reverb(), s.expected) << room_reverb_name(mixer.room_reverb());
  }
}

// The reverb is heard: a click in a tiled bathroom or a hall leaves a tail in the mix that a dry
// room does not have, and switching rooms changes what the next click sounds like.
TEST_F(ZonesFixture, TheRoomsReverbIsHeardInTheTail) {
  std::vector<float> mix;
  AudioMixer& mixer = tw->service<AudioMixer>();
  mixer.set_output(std::make_unique<testing_support::RecordAudioOutput>(mix, kRate));
  GameObject& clicker = tw.create("clicker");
  AudioSource& click = clicker.add_component<AudioSource>();
  click.spatial_blend = 1.0f;
  click.min_distance = 1.0f;
  click.max_distance = 30.0f;
  ClipRef burst = synth::envelope(*synth::noise("click", 0.03f, 0.8f, 5, 0.0f, kRate), {0.001f, 0.0f, 1.0f, 0.02f});
  // Energy of the mix from 0.1 s to 0.6 s after the click, when the click itself is long over.
  auto tail = [&](Vec3 ears_at) {
    ears.transform().set_position(ears_at);
    clicker.transform().set_position(ears_at + Vec3{0.0f, 0.0f, 2.0f});
    tw.step(90);  // the room switches, and the last click's tail dies away
    mix.clear();
    click.play_one_shot(burst, 1.0f);
    tw.step(60);
    double e = 0.0;
    for (size_t f = kRate / 10; f < static_cast<size_t>(kRate) * 6 / 10 && 2 * f + 1 < mix.size(); ++f)
      e += double(mix[2 * f]) * mix[2 * f] + double(mix[2 * f + 1]) * mix[2 * f + 1];
    return e;
  };
  const double dry = tail({-50.0f, 1.6f, -50.0f});
  ASSERT_TRUE(mixer.placed_rendering());
  EXPECT_EQ(mixer.room_reverb(), RoomReverb::None);
  const double bathroom = tail({7.0f, 1.6f, 2.0f});
  EXPECT_EQ(mixer.room_reverb(), RoomReverb::TiledBathroom);
  EXPECT_GT(bathroom, 10.0 * dry + 1e-6);
  zones.zones[0].reverb = RoomReverb::None;  // the bedroom made dry: its tail goes again
  const double bedroom = tail({2.0f, 1.6f, 2.0f});
  EXPECT_LT(bedroom, bathroom / 10.0);
}
