// The level loader: the shipped house loads; a file that is missing, not JSON or wrong in any
// field is refused whole with one message naming the JSON path of the bad field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "scenes/LevelData.h"

namespace {

using nlohmann::json;

// Checks the level loader from two sides: the shipped house must load with known counts and names,
// and damaged variants must be refused with an error that begins with the path of the bad value.
// The variants come from the shipped document, which is parsed here without the loader, edited,
// written back to text and given to parse_level. Object positions inside a room are looked up by
// kind or name, while the room, wall and floor numbers in the expected paths are fixed, so
// reordering those in the house file means changing the tests.
json shipped() {
  std::ifstream in(level::house_file());
  // If the file cannot be opened the stream is empty and json::parse throws, which gtest reports
  // as a failure of the calling test.
  return json::parse(in);
}

// Index of the first object of `kind` in room `room`.
size_t first_of(const json& doc, size_t room, const std::string& kind) {
  // The document is const, so a missing key is not inserted but is undefined behaviour: `room`
  // must exist and have an "objects" list.
  const json& objects = doc["rooms"][room]["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]["kind"] == kind) return i;
  // ASSERT_* cannot be used in a function that returns a value, so the failure is recorded and the
  // test runs on with index 0. Mismatches reported after this one may only be its consequence.
  ADD_FAILURE() << "no " << kind << " in room " << room;
  return 0;
}

// The counts and names below are pinned to the house file: adding a room, coin, way point or
// explore set there means changing them here.
TEST(LevelLoader, ShippedHouseLoads) {
  level::LoadResult r = level::load_level(level::house_file());
  // Must stop the test on failure, because everything below reads through r.level.
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.level->rooms.size(), 15u);
  // No patrol way point in the master bedroom (the first night's start) or the bathroom behind it.
  EXPECT_EQ(r.level->objects_of(level::Kind::WayPoint).size(), 13u);
  EXPECT_EQ(r.level->objects_of(level::Kind::Coin).size(), 24u);
  EXPECT_EQ(r.level->explore_sets.size(), 4u);
  // Items inside a drawer are listed with it.
  const level::Object* drawer = nullptr;
  // There is no break, so if two drawers had this name the last one would be checked.
  for (const level::Object* o : r.level->objects_of(level::Kind::Drawer))
    if (o->name == "Cupboard drawer 1") drawer = o;
  ASSERT_NE(drawer, nullptr);
  // Guards the contains[0] below, which would read past the end of an empty list.
  ASSERT_EQ(drawer->contains.size(), 1u);
  // The level keeps an item as an index into kItemNames, so the text is looked up again for the
  // comparison.
  EXPECT_EQ(level::kItemNames[drawer->contains[0].item], "security_key");
  // Rooms name their surfaces; materials name generated textures.
  EXPECT_EQ(r.level->rooms[2].name, "Kitchen");
  EXPECT_EQ(r.level->rooms[2].floor_material, "kitchen_floor");
  EXPECT_EQ(r.level->materials.at("kitchen_floor").texture, "tiles_kitchen");
  EXPECT_TRUE(r.level->materials.at("floorwood").planks);
}

TEST(LevelLoader, MissingFileAndNotJson) {
  level::LoadResult missing = level::load_level("/nonexistent/house.json");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("cannot read the level file"), std::string::npos) << missing.error;
  // Cut off right after the list opens, so the text ends where the reader still expects a value.
  level::LoadResult broken = level::parse_level("{\"format\": 1, \"rooms\": [");
  EXPECT_FALSE(broken);
  EXPECT_NE(broken.error.find("not JSON"), std::string::npos) << broken.error;
  EXPECT_FALSE(level::parse_level(""));
  // Valid JSON, but a list at the top instead of an object, so a syntax check alone would let it
  // through.
  EXPECT_FALSE(level::parse_level("[]"));
}

// Each row breaks one field of the shipped file; the message must name that field's path.
TEST(LevelLoader, BadFieldsAreNamedByPath) {
  // Never edited: the indices below are taken from it and each case works on its own copy, so they
  // stay right for every row.
  const json base = shipped();
  size_t hall_door = first_of(base, 1, "door");
  size_t kitchen_lock = first_of(base, 2, "lock");
  size_t living_item = first_of(base, 0, "item");
  size_t living_key = first_of(base, 0, "key_place");
  size_t yard_wp = first_of(base, 12, "way_point");
  size_t cupboard = 0;  // Kitchen: the drawer that holds the security key
  // value() gives "" for objects that have no name, where operator[] on a const object needs the
  // key to exist.
  for (size_t i = 0; i < base["rooms"][2]["objects"].size(); ++i)
    if (base["rooms"][2]["objects"][i].value("name", "") == "Cupboard drawer 1") cupboard = i;
  // 0 doubles as "not found", so this lookup works only while the drawer is not the first object
  // in the kitchen.
  ASSERT_NE(cupboard, 0u);
  std::string door = "rooms[1].objects[" + std::to_string(hall_door) + "]";
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    std::string expected;  // the message starts with this
  };
  // Each row makes its document wrong in one place, so the path in the message is unambiguous. A
  // braced list of pairs that start with a string, such as {{"kind", "coin"}, {"at", {...}}},
  // becomes a JSON object, while {18, 3} becomes a list. The explore sets row keeps adding while
  // the size is at most 10, so it stops at 11, one over the limit.
  std::vector<Case> cases{
      {"hinge word", [&](json& d) { d["rooms"][1]["objects"][hall_door]["hinge"] = "Up"; },
       door + ".hinge: expected \"Left\" or \"Right\""},
      {"unknown kind", [](json& d) { d["rooms"][3]["objects"][0]["kind"] = "trapdoor"; },
       "rooms[3].objects[0].kind: unknown kind \"trapdoor\""},
      {"missing reference", [&](json& d) { d["rooms"][2]["objects"][kitchen_lock]["door"] = "Cellar door"; },
       "rooms[2].objects[" + std::to_string(kitchen_lock) + "].door: no door named \"Cellar door\""},
      {"key with no lock", [&](json& d) { d["rooms"][0]["objects"][living_key]["key"] = 3; },
       "rooms[0].objects[" + std::to_string(living_key) + "].key: expected 0 to 2"},
      {"NaN-like size", [](json& d) { d["floors"][0]["size"][1] = -1.0; }, "floors[0].size[1]: expected a number from 0"},
      {"absurd size", [](json& d) { d["floors"][0]["size"][0] = 1e6; }, "floors[0].size[0]: expected a number from 0"},
      {"absurd position", [&](json& d) { d["rooms"][12]["objects"][yard_wp]["at"][2] = 1e9; },
       "rooms[12].objects[" + std::to_string(yard_wp) + "].at[2]: expected a number"},
      {"text for a number", [](json& d) { d["walls"][3]["height"] = "tall"; }, "walls[3].height: expected a number"},
      {"unknown field", [&](json& d) { d["rooms"][0]["objects"][living_item]["colour"] = "red"; },
       "rooms[0].objects[" + std::to_string(living_item) + "].colour: unknown field"},
      {"unknown item", [&](json& d) { d["rooms"][0]["objects"][living_item]["item"] = "spoon"; },
       "rooms[0].objects[" + std::to_string(living_item) + "].item: unknown item \"spoon\""},
      {"unknown material", [](json& d) { d["walls"][0]["material"] = "gold"; }, "walls[0].material: no material named \"gold\""},
      {"diagonal wall", [](json& d) { d["walls"][0]["to"] = {18, 3}; }, "walls[0].to: walls run along x or along z"},
      {"opening outside its wall", [](json& d) { d["walls"][0]["openings"][0]["at"] = 17.9; },
       "walls[0].openings[0].at: the opening does not fit in the wall"},
      {"not inside a drawer", [&](json& d) { d["rooms"][2]["objects"][cupboard]["contains"][0] = {{"kind", "coin"}, {"at", {17.0, 0.7, 7.0}}}; },
       "rooms[2].objects[" + std::to_string(cupboard) + "].contains[0].kind: only items can be put inside"},
      {"missing field", [](json& d) { d["player"].erase("at"); }, "player.at: missing"},
      {"second main door", [](json& d) { d["rooms"][0]["objects"].push_back({{"kind", "main_door"}, {"at", {1, 0, 0}}}); },
       "rooms: expected exactly one main_door"},
      {"format", [](json& d) { d["format"] = 2; }, "format: version 2 is not supported"},
      {"unknown texture", [](json& d) { d["materials"]["plaster"]["texture"] = "marble"; },
       "materials.plaster.texture: no texture named \"marble\""},
      {"texture size", [](json& d) { d["materials"]["plaster"]["texture_size"] = 0.0; },
       "materials.plaster.texture_size: expected a number from 0.05"},
      {"room floor material", [](json& d) { d["rooms"][2]["materials"]["floor"] = "lino"; },
       "rooms[2].materials.floor: no material named \"lino\""},
      {"room surface", [](json& d) { d["rooms"][2]["materials"]["skirting"] = "wood"; },
       "rooms[2].materials.skirting: unknown field"},
      {"window past the wall's end", [](json& d) { d["walls"][0]["windows"][0]["at"] = 17.8; },
       "walls[0].windows[0].at: the window does not fit in the wall"},
      {"window over the door", [](json& d) { d["walls"][0]["windows"][0]["at"] = 9.2; },
       "walls[0].windows[0].at: the window overlaps an opening of the wall"},
      {"window above the wall", [](json& d) { d["walls"][0]["windows"][0]["sill"] = 2.5; },
       "walls[0].windows[0].height: the window is taller than the wall"},
      {"too many explore sets", [](json& d) { while (d["prop_sets"]["explore"].size() <= 10) d["prop_sets"]["explore"].push_back(d["prop_sets"]["explore"][0]); },
       "prop_sets.explore: expected at most 10 explore sets"},
  };
  for (const Case& c : cases) {
    // A fresh copy per row: without it the edits would pile up and a later row could be refused
    // for an earlier row's fault.
    json doc = base;
    c.edit(doc);
    level::LoadResult r = level::parse_level(doc.dump());
    EXPECT_FALSE(r) << c.what;
    // rfind with position 0 can match only at the start, so this means "begins with". The rest of
    // the message, such as the upper limit of a range, is left open.
    EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << c.what << ": got \"" << r.error << "\"";
  }
}

// Faults only a text can have: numbers beyond what the JSON reader holds, integers beyond 64
// bits, containers nested without end. Each is refused with the path of its value, never thrown
// out of the loader; a byte-order mark before the document is no fault.
TEST(LevelLoader, TextFaultsAreRefusedWithTheirPath) {
  const json base = shipped();
  const std::string house = base.dump();
  // The shipped text with the value that `mark` sets to "@@" replaced by `text`.
  auto with = [&](std::function<void(json&)> mark, const std::string& text) {
    // The value is swapped in the text and not in the document, because a json number cannot hold
    // something like 1e400.
    json doc = base;
    mark(doc);
    std::string out = doc.dump();
    // Takes the first match, so the house itself must not contain the string "@@".
    size_t at = out.find("\"@@\"");
    EXPECT_NE(at, std::string::npos);
    // The 4 covers the two signs and both quotes, so the text lands as a bare value:
    // "storey_height":"@@" becomes "storey_height":1e400.
    return out.replace(at, 4, text);
  };
  size_t cupboard = 0;
  const json& kitchen = base["rooms"][2]["objects"];
  for (size_t i = 0; i < kitchen.size(); ++i)
    if (kitchen[i].value("name", "") == "Cupboard drawer 1") cupboard = i;
  ASSERT_NE(cupboard, 0u);
  std::string nested;
  // Each round opens one object and one list, and the loop after the item closes as many, so the
  // text is well-formed JSON and only its content is at fault. A reader that called itself for
  // each level could run out of stack at this depth.
  for (int i = 0; i < 20000; ++i) nested += R"({"kind": "drawer", "contains": [)";
  nested += R"({"kind": "item", "item": "vase", "at": [0, 0, 0]})";
  for (int i = 0; i < 20000; ++i) nested += "]}";
  // The path of the outermost nested drawer: the refusal must come at the first level, not at the
  // innermost one.
  std::string inside = "rooms[2].objects[" + std::to_string(cupboard) + "].contains[0]";

  struct Case {
    const char* what;
    std::string text;
    std::string expected;  // the message starts with this ("" = the level loads)
  };
  // 18446744073709551615 is the largest unsigned 64-bit value, so it is still a whole number and
  // fails on the range, while 100000000000000000000 fits no 64-bit integer and fails as not whole.
  // 1e300 fits a double but not a float. The cut text is 24 bytes long, so the reader misses a
  // value at byte 25, where rooms[0] would begin.
  const Case cases[] = {
      {"a lone number beyond a double", "1e400", "(document): number out of range (1e400)"},
      {"a lone number below a double", "-1e400", "(document): number out of range (-1e400)"},
      {"a field beyond a double", with([](json& d) { d["storey_height"] = "@@"; }, "1e400"),
       "storey_height: number out of range"},
      {"a list element beyond a double", with([](json& d) { d["floors"][0]["size"][1] = "@@"; }, "2E+999"),
       "floors[0].size[1]: number out of range"},
      {"a nested coordinate beyond a double", with([](json& d) { d["rooms"][4]["objects"][0]["at"][2] = "@@"; }, "-1e309"),
       "rooms[4].objects[0].at[2]: number out of range"},
      {"a whole number past 64 bits", with([](json& d) { d["format"] = "@@"; }, "18446744073709551615"),
       "format: expected 1 to 1000"},
      {"a whole number past any integer", with([](json& d) { d["format"] = "@@"; }, "100000000000000000000"),
       "format: expected a whole number"},
      {"a storey past 64 bits", with([](json& d) { d["rooms"][1]["storey"] = "@@"; }, "18446744073709551615"),
       "rooms[1].storey: expected 0 to 9"},
      {"a number beyond a float", with([](json& d) { d["walls"][0]["y"] = "@@"; }, "1e300"),
       "walls[0].y: expected a number from"},
      {"cut inside a list", R"({"format": 1, "rooms": [)", "rooms[0]: not JSON (byte 25)"},
      {"drawers in drawers without end", with([&](json& d) { d["rooms"][2]["objects"][cupboard]["contains"][0] = "@@"; }, nested),
       inside + ".kind: only items can be put inside"},
      {"a byte-order mark", "\xEF\xBB\xBF" + house, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared outside the macro so that the result can be checked after it.
    level::LoadResult r;
    EXPECT_NO_THROW(r = level::parse_level(c.text));
    if (c.expected.empty()) {
      EXPECT_TRUE(r) << r.error;
      // The checks below are for refused texts only.
      continue;
    }
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << "got \"" << r.error << "\"";
  }
}

}  // namespace
