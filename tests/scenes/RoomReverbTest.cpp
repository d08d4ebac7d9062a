/*
 * Checks a room's "reverb" setting both as data and in play. The first test edits a parsed copy of
 * the shipped house file, dumps it to text and gives that to level::parse_level, so a case differs
 * from the shipped level by one field at most. The second loads the same file, wires its rooms
 * into a test world and moves a listener through them, reading the mixer after each move. Both
 * lean on the shipped rooms, so a change to that file can need a change to the tables here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "scenes/GameSounds.h"
#include "scenes/LevelData.h"
#include "sound/ReverbZones.h"
#include "support/TestWorld.h"

using namespace engine;
using json = nlohmann::json;
using testing_support::TestWorld;

namespace {

json house_json() {
  std::ifstream in(level::house_file());
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// ADD_FAILURE marks the test as failed but does not stop it, so some index still has to be
// returned. If two rooms shared the name, the first would win.
size_t room_index(const json& doc, const std::string& name) {
  for (size_t i = 0; i < doc["rooms"].size(); ++i)
    if (doc["rooms"][i]["name"] == name) return i;
  ADD_FAILURE() << "no room " << name;
  return 0;
}

}  // namespace

// The field is read per room, defaults by whether the room is outside, and a bad value is refused
// with its JSON path.
TEST(RoomReverbField, IsReadDefaultedAndCheckedByPath) {
  const json base = house_json();
  const size_t study = room_index(base, "Study");
  const size_t yard = room_index(base, "Yard");
  const std::string at = "rooms[" + std::to_string(study) + "].reverb";
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    RoomReverb study_reverb, yard_reverb;  // when loaded
    std::string error;                     // when refused: the start of the message
  } cases[] = {
      {"as shipped", [](json&) {}, RoomReverb::SmallRoom, RoomReverb::Outside, ""},
      {"hall", [&](json& d) { d["rooms"][study]["reverb"] = "hall"; }, RoomReverb::Hall, RoomReverb::Outside, ""},
      {"none", [&](json& d) { d["rooms"][study]["reverb"] = "none"; }, RoomReverb::None, RoomReverb::Outside, ""},
      {"absent indoors is dry", [&](json& d) { d["rooms"][study].erase("reverb"); }, RoomReverb::None, RoomReverb::Outside, ""},
      {"absent outside is outside", [&](json& d) { d["rooms"][yard].erase("reverb"); }, RoomReverb::SmallRoom,
       RoomReverb::Outside, ""},
      {"outside may echo", [&](json& d) { d["rooms"][yard]["reverb"] = "stairwell"; }, RoomReverb::SmallRoom,
       RoomReverb::Stairwell, ""},
      {"unknown kind", [&](json& d) { d["rooms"][study]["reverb"] = "cathedral"; }, {}, {}, at + ": expected \"none\" or"},
      {"not a text", [&](json& d) { d["rooms"][study]["reverb"] = 3; }, {}, {}, at + ": expected \"none\" or"},
      {"empty", [&](json& d) { d["rooms"][study]["reverb"] = ""; }, {}, {}, at + ": expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy per case keeps one case's edit, such as an erased field, out of the next.
    json doc = base;
    c.edit(doc);
    level::LoadResult r = level::parse_level(doc.dump());
    if (!c.error.empty()) {
      EXPECT_FALSE(r);
      // A match at position 0 is a prefix check: the path and the first words are fixed, the rest
      // of the message is free.
      EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
      continue;
    }
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.level->rooms[study].reverb, c.study_reverb);
    EXPECT_EQ(r.level->rooms[yard].reverb, c.yard_reverb);
  }
}

// Walking through the shipped house switches the reverb room by room, upstairs too.
TEST(RoomReverbHouse, WalkingThroughTheHouseSwitchesTheReverb) {
  level::LoadResult r = level::load_level(level::house_file());
  ASSERT_TRUE(r) << r.error;
  TestWorld tw;
  GameObject& ears = tw.create("ears");
  ears.add_component<AudioListener>();
  scenes::wire_room_reverb(tw.world(), *r.level);
  // The living room and the master bedroom share x 3 and z 4, so only the height, 1.6 against 4.6,
  // tells Hall from SmallRoom.
  struct Step {
    const char* where;
    Vec3 at;
    RoomReverb expected;
  } walk[] = {
      {"porch", {9.0f, 1.6f, -1.5f}, RoomReverb::Outside},
      {"hall", {9.0f, 1.6f, 4.0f}, RoomReverb::Stairwell},
      {"kitchen", {15.0f, 1.6f, 4.0f}, RoomReverb::TiledBathroom},
      {"living room", {3.0f, 1.6f, 4.0f}, RoomReverb::Hall},
      {"bathroom upstairs", {3.0f, 4.6f, 11.0f}, RoomReverb::TiledBathroom},
      {"master bedroom", {3.0f, 4.6f, 4.0f}, RoomReverb::SmallRoom},
      {"yard", {10.0f, 1.6f, 18.0f}, RoomReverb::Outside},
      {"dock", {9.0f, 1.2f, 30.0f}, RoomReverb::Outside},
  };
  for (const Step& s : walk) {
    SCOPED_TRACE(s.where);
    ears.transform().set_position(s.at);
    // Gives the new position one frame to reach the mixer before its reverb is read.
    tw.step();
    EXPECT_EQ(tw->service<AudioMixer>().room_reverb(), s.expected);
  }
}
