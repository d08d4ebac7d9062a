// The house's merged surfaces: faces take their room's floor, wall and ceiling materials (a wall
// between two rooms shows each room's paper on its side), split at room bounds; outside faces
// keep the piece's material and are not sheltered from the moon.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "scenes/HouseSurfaces.h"
#include "support/TestWorld.h"

using namespace engine;
using scenes::HouseSurfaces;

namespace {

// Two rooms side by side (x 0..4 and 4..8, z 0..4) on one slab, a wall between them and one
// along the south side that runs past both and out into the open.
level::Level two_rooms() {
  level::Level lvl;
  for (const char* m : {"slab", "wall", "oak", "tiles", "paper_a", "paper_b", "plaster"}) lvl.materials[m] = {};
  level::Room a, b;
  a.name = "West", a.min = {0, 0}, a.max = {4, 4}, a.floor_material = "oak", a.wall_material = "paper_a";
  b.name = "East", b.min = {4, 0}, b.max = {8, 4}, b.floor_material = "tiles", b.wall_material = "paper_b";
  b.ceiling_material = "plaster";
  lvl.rooms = {a, b};
  return lvl;
}

// Per object name: triangles, and whether its material is sheltered.
std::map<std::string, std::pair<int, bool>> surfaces(testing_support::TestWorld& tw, HouseSurfaces& s) {
  GameObject& root = tw.create("Root");
  s.build(tw.world(), root);
  std::map<std::string, std::pair<int, bool>> out;
  for (MeshRenderer* mr : tw->find_objects_of_type<MeshRenderer>()) {
    EXPECT_NE(mr->mesh, nullptr);
    if (!mr->mesh) continue;
    auto& e = out[mr->game_object().name()];
    e.first += static_cast<int>(mr->mesh->indices.size() / 3);
    e.second = mr->material.sheltered;
  }
  return out;
}

TEST(HouseSurfaces, FacesTakeTheirRoomsMaterials) {
  testing_support::TestWorld tw;
  level::Level lvl = two_rooms();
  HouseSurfaces s(lvl);
  s.add_box({4.0f, -0.05f, 2.0f}, {8.0f, 0.1f, 4.0f}, "slab", HouseSurfaces::Role::Slab);  // floor of both
  s.add_box({4.0f, 1.5f, 2.0f}, {0.2f, 3.0f, 4.0f}, "wall", HouseSurfaces::Role::Wall);    // between them
  s.add_box({5.0f, 1.5f, 0.0f}, {10.0f, 3.0f, 0.2f}, "wall", HouseSurfaces::Role::Wall);   // south, to x 10
  auto got = surfaces(tw, s);
  struct Case {
    const char* object;
    int min_triangles;
    bool sheltered;
  };
  const Case cases[] = {
      {"Surfaces West: oak", 2, true},        // the slab's top in each room
      {"Surfaces East: tiles", 2, true},
      {"Surfaces West: paper_a", 4, true},    // the middle wall's west face, the south wall's inner face
      {"Surfaces East: paper_b", 4, true},
      {"Surfaces Outside: wall", 4, false},   // the south wall's outer face and its end past the rooms
      {"Surfaces Outside: slab", 2, false},   // the slab's underside and edges
  };
  for (const Case& c : cases) {
    auto it = got.find(c.object);
    ASSERT_NE(it, got.end()) << c.object;
    EXPECT_GE(it->second.first, c.min_triangles) << c.object;
    EXPECT_EQ(it->second.second, c.sheltered) << c.object;
  }
  // A room without its own ceiling material keeps nothing of it: no face went to "plaster",
  // since nothing lies over East here.
  EXPECT_EQ(got.count("Surfaces East: plaster"), 0u);
}

TEST(HouseSurfaces, RoomsAreFoundByStoreyAndOutsideRoomsSeeTheMoon) {
  level::Level lvl = two_rooms();
  level::Room up = lvl.rooms[0];
  up.name = "West upstairs", up.storey = 1;
  level::Room yard;
  yard.name = "Yard", yard.min = {0, 4}, yard.max = {8, 10}, yard.outside = true;
  lvl.rooms.push_back(up);
  lvl.rooms.push_back(yard);
  HouseSurfaces s(lvl);
  struct Case {
    Vec3 at;
    const char* room;  // null: none
  };
  const Case cases[] = {
      {{1, 0.1f, 1}, "West"}, {{1, 4.0f, 1}, "West upstairs"}, {{6, 2.9f, 1}, "East"},
      {{6, 3.1f, 1}, nullptr}, {{3, 0.0f, 6}, "Yard"}, {{3, 0.0f, 12}, nullptr},
  };
  for (const Case& c : cases) {
    const level::Room* r = s.room_at(c.at);
    if (!c.room) {
      EXPECT_EQ(r, nullptr) << c.at.x << " " << c.at.y << " " << c.at.z;
    } else {
      ASSERT_NE(r, nullptr) << c.room;
      EXPECT_EQ(r->name, c.room);
    }
  }
}

TEST(HouseSurfaces, FacesWindOutwardAndMapTheTextureInMetres) {
  testing_support::TestWorld tw;
  level::Level lvl = two_rooms();
  lvl.materials["wall"].texture_size = 2.0f;
  HouseSurfaces s(lvl);
  s.add_box({20.0f, 1.0f, 20.0f}, {2.0f, 2.0f, 2.0f}, "wall", HouseSurfaces::Role::Plain);  // in the open
  GameObject& root = tw.create("Root");
  s.build(tw.world(), root);
  // The far faces fall in other cells of the grid: several meshes, 12 triangles in all.
  size_t indices = 0;
  float umin = 1e9f, umax = -1e9f;
  for (MeshRenderer* mr : tw->find_objects_of_type<MeshRenderer>()) {
    const MeshData& m = *mr->mesh;
    indices += m.indices.size();
    auto vertex = [&](int i) { return &m.vertices[static_cast<size_t>(i) * MeshData::kFloatsPerVertex]; };
    for (int i = 0; i < m.vertex_count(); ++i) {
      const float* v = vertex(i);
      EXPECT_LE(glm::length(Vec3(v[0], v[1], v[2]) - m.bounds_center), m.bounding_radius + 1e-4f) << "inside its bounds";
    }
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const float* a = vertex(m.indices[t]);
      const float* b = vertex(m.indices[t + 1]);
      const float* c = vertex(m.indices[t + 2]);
      Vec3 pa(a[0], a[1], a[2]), pb(b[0], b[1], b[2]), pc(c[0], c[1], c[2]), n(a[3], a[4], a[5]);
      EXPECT_GT(glm::dot(glm::cross(pb - pa, pc - pa), n), 0.0f) << "triangle " << t / 3;
      EXPECT_GT(glm::dot(pa - Vec3(20.0f, 1.0f, 20.0f), n), 0.0f) << "the normal points out";
      umin = std::min({umin, a[6], b[6], c[6]});
      umax = std::max({umax, a[6], b[6], c[6]});
    }
  }
  EXPECT_EQ(indices, 36u);
  EXPECT_NEAR(umax - umin, 1.0f, 1e-4f) << "2 m of box over a 2 m texture: one repeat";
}

}  // namespace
