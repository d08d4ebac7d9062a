// Lamps light their own room: the merged surfaces and the lamps carry room bits (Light::rooms,
// MeshRenderer::rooms) that keep a lamp from shining through a floor or a wall into the room
// above, below or next door, while the outside rooms share theirs and global lights keep none.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/GamePlayScene.h"
#include "scenes/HouseSurfaces.h"
#include "scenes/LevelData.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

using namespace engine;
using scenes::HouseSurfaces;

namespace {

// Down (x 0..4) with Up over it and Next beside it, and two outside rooms.
level::Level two_storeys() {
  level::Level lvl;
  for (const char* m : {"slab", "wall", "oak", "paper"}) lvl.materials[m] = {};
  auto room = [](const char* name, float x0, float x1, int storey, bool outside) {
    level::Room r;
    r.name = name, r.min = {x0, 0.0f}, r.max = {x1, 4.0f}, r.storey = storey, r.outside = outside;
    r.floor_material = "oak", r.wall_material = "paper";
    return r;
  };
  lvl.rooms = {room("Down", 0, 4, 0, false), room("Up", 0, 4, 1, false), room("Next", 4, 8, 0, false),
               room("Yard", 8, 12, 0, true), room("Dock", 12, 16, 0, true)};
  return lvl;
}

}  // namespace

// Each surface takes its room's bit: the slab between the storeys is Up's floor on top and
// Down's ceiling below, with no bit in common; the wall between Down and Next has one side each;
// both outside rooms share one mask; faces in no room keep none.
TEST(RoomLights, SurfacesCarryTheirRoomsBits) {
  testing_support::TestWorld tw;
  level::Level lvl = two_storeys();
  HouseSurfaces s(lvl);
  s.add_box({2.0f, 3.0f, 2.0f}, {4.0f, 0.1f, 4.0f}, "slab", HouseSurfaces::Role::Slab);
  s.add_box({4.0f, 1.5f, 2.0f}, {0.2f, 3.0f, 4.0f}, "wall", HouseSurfaces::Role::Wall);
  s.add_box({10.0f, -0.05f, 2.0f}, {4.0f, 0.1f, 4.0f}, "slab", HouseSurfaces::Role::Slab);
  s.add_box({14.0f, -0.05f, 2.0f}, {4.0f, 0.1f, 4.0f}, "slab", HouseSurfaces::Role::Slab);
  GameObject& root = tw.create("Root");
  s.build(tw.world(), root);
  std::map<std::string, uint32_t> rooms;  // by object name: the bits of all its meshes
  for (MeshRenderer* mr : tw->find_objects_of_type<MeshRenderer>()) rooms[mr->game_object().name()] |= mr->rooms;
  const uint32_t down = 1u << 0, up = 1u << 1, next = 1u << 2, outside = (1u << 3) | (1u << 4);
  struct Case {
    const char* object;
    uint32_t rooms;
  };
  const Case cases[] = {
      {"Surfaces Up: oak", up},           // the slab's top
      {"Surfaces Down: slab", down},      // its underside, Down's ceiling
      {"Surfaces Down: paper", down},     // the wall's west face
      {"Surfaces Next: paper", next},     // its east face
      {"Surfaces Yard: slab", outside},   // the yard's and the dock's ground, one mask for both
      {"Surfaces Dock: slab", outside},
      {"Surfaces Outside: slab", 0u},     // the slabs' edges, in no room: any light in range
  };
  for (const Case& c : cases) {
    auto it = rooms.find(c.object);
    ASSERT_NE(it, rooms.end()) << c.object;
    EXPECT_EQ(it->second, c.rooms) << c.object;
  }
  EXPECT_EQ(s.room_mask(nullptr), 0u);
}

// In the built house every lamp and every moonlight spot through a window lights its own room
// only, the flashlight and the moon everything; and no lamp shares a bit with the surfaces of
// another indoor room (the ceiling below an upstairs lamp, the far side of a wall).
TEST(RoomLights, TheHousesLampsKeepToTheirRooms) {
  scenes::register_all();
  testing_support::TestWorld tw;
  ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
  ASSERT_TRUE(scenes::last_level_error().empty()) << scenes::last_level_error();
  auto loaded = level::load_level(level::house_file());
  ASSERT_TRUE(loaded) << loaded.error;
  const level::Level& lvl = *loaded.level;
  std::map<std::string, uint32_t> bit;  // indoor rooms by name
  for (size_t i = 0; i < lvl.rooms.size(); ++i)
    if (!lvl.rooms[i].outside) bit[lvl.rooms[i].name] = 1u << i;
  // Indoor surfaces: room name -> its bits.
  std::map<std::string, uint32_t> surfaces;
  for (MeshRenderer* mr : tw->find_objects_of_type<MeshRenderer>(true)) {
    const std::string& name = mr->game_object().name();
    if (name.rfind("Surfaces ", 0) != 0) continue;
    const std::string room = name.substr(9, name.find(':') - 9);
    if (bit.count(room)) surfaces[room] |= mr->rooms;
  }
  ASSERT_FALSE(surfaces.empty());
  for (auto& [room, rooms] : surfaces) EXPECT_EQ(rooms, bit[room]) << room;
  int lamps = 0, moonlight = 0;
  for (Light* l : tw->find_objects_of_type<Light>(true)) {
    const std::string& name = l->game_object().name();
    if (name == "Lamp") {
      ++lamps;
      Transform* parent = l->transform().parent();
      ASSERT_NE(parent, nullptr);
      const std::string& room = parent->game_object().name();
      if (bit.count(room)) {
        EXPECT_EQ(l->rooms, bit[room]) << "lamp of " << room;
      }
      EXPECT_NE(l->rooms, 0u) << "lamp of " << room;
    } else if (name == "Moonlight through a window") {
      ++moonlight;
      EXPECT_NE(l->rooms, 0u);
    } else if (l->type == LightType::Directional || name == "Flashlight") {
      EXPECT_EQ(l->rooms, 0u) << name;
    }
  }
  EXPECT_GT(lamps, 3);
  EXPECT_GT(moonlight, 0);
}
