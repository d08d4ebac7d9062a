// Nav areas: parts of the mesh that the service closes to queries and agents without a re-bake.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavAreaGate.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavService.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr int kDoorway = 3;
const Vec3 kWest(-5.0f, 0.0f, 0.0f), kEast(5.0f, 0.0f, 0.0f);

GameObject& source(TestWorld& w, const char* name, Vec3 pos, Vec3 scale, bool walkable) {
  GameObject& o = w.create(name);
  o.transform().set_position(pos);
  o.transform().set_local_scale(scale);
  o.add_component<NavMeshSource>().walkable = walkable;
  return o;
}

GameObject& area(TestWorld& w, int id, Vec3 pos, Vec3 size, float yaw = 0.0f) {
  GameObject& o = w.create("Area " + std::to_string(id));
  o.transform().set_position(pos);
  o.transform().set_euler_angles(Vec3(0.0f, yaw, 0.0f));
  o.add_component<NavArea>().set_box(id, size);
  return o;
}

// Two rooms, x < 0 and x > 0 (20 x 10 in all), parted by a wall along x = 0 with a 1.2 m
// doorway at z = 0; the doorway is area kDoorway.
void two_rooms(TestWorld& w) {
  source(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 10.0f), true);
  source(w, "Wall south", Vec3(0.0f, 1.0f, -2.8f), Vec3(0.2f, 2.0f, 4.4f), false);
  source(w, "Wall north", Vec3(0.0f, 1.0f, 2.8f), Vec3(0.2f, 2.0f, 4.4f), false);
  area(w, kDoorway, Vec3(0.0f, 0.0f, 0.0f), Vec3(1.6f, 1.0f, 1.6f));
}

}  // namespace

// A closed doorway parts the rooms for every query: paths end short on this side, points are
// sampled outside it, a straight walk stops at it. Overlapping areas close what they share, an
// area off the way changes nothing, and none of it re-bakes.
TEST(NavAreaTest, ClosedAreasAreLeftOutOfEveryQuery) {
  TestWorld w;
  two_rooms(w);
  area(w, 5, Vec3(0.0f, 0.0f, 0.3f), Vec3(2.4f, 1.0f, 3.0f), 30.0f);  // over the doorway, turned
  area(w, 7, Vec3(-6.0f, 0.0f, 3.0f), Vec3(2.0f, 1.0f, 2.0f));         // a corner of the west room
  NavService& nav = w->service<NavService>();
  ASSERT_TRUE(nav.bake());
  const uint64_t generation = nav.generation();
  const float straight = nav.find_path(kWest, kEast).length();
  EXPECT_LT(straight, 10.5f);

  struct Case {
    std::vector<int> closed;
    bool through;
  };
  const Case cases[] = {{{}, true}, {{kDoorway}, false}, {{5}, false}, {{kDoorway, 5}, false}, {{7}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.closed));
    for (int a : {kDoorway, 5, 7}) nav.set_area_open(a, true);
    for (int a : c.closed) nav.set_area_open(a, false);
    for (int a : {kDoorway, 5, 7})
      EXPECT_EQ(nav.area_open(a), std::find(c.closed.begin(), c.closed.end(), a) == c.closed.end());
    const NavPath p = nav.find_path(kWest, kEast);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.complete, c.through);
    const NavRaycastHit ray = nav.raycast(Vec3(-3.0f, 0.0f, 0.0f), Vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(ray.hit, !c.through);
    Vec3 at;
    ASSERT_TRUE(nav.sample_position(Vec3(0.0f), 3.0f, &at));
    if (c.through) {
      EXPECT_NEAR(p.length(), straight, 0.05f);
      EXPECT_NEAR(distance(at, Vec3(0.0f)), 0.0f, 0.05f);
    } else {
      // Short of the doorway, on the west side; nothing found or walked in it.
      EXPECT_LE(p.corners.back().x, -0.45f);
      EXPECT_LE(ray.position.x, -0.45f);
      EXPECT_GT(std::abs(at.x), 0.7f);
    }
  }
  EXPECT_EQ(nav.generation(), generation);
  EXPECT_EQ(w.log().errors(), 0);

  // Ids outside 1..15 are refused with a message; every area opens again with the scene.
  for (int bad : {0, NavArea::kMaxArea + 1}) nav.set_area_open(bad, false);
  EXPECT_EQ(w.log().errors(), 2);
  nav.set_area_open(kDoorway, false);
  nav.scene_unloading();
  EXPECT_TRUE(nav.area_open(kDoorway));
}

// An agent on its way through the doorway plans again when it closes: it stops at the near end
// of a partial path; when the doorway opens it goes on to its destination.
TEST(NavAreaTest, AgentsReplanWhenAnAreaClosesAndOpens) {
  TestWorld w;
  two_rooms(w);
  GameObject& o = w.create("Agent");
  o.transform().set_position(kWest);
  NavAgent& a = o.add_component<NavAgent>();
  a.speed = 3.0f;
  NavService& nav = w->service<NavService>();
  ASSERT_TRUE(a.set_destination(kEast));
  EXPECT_TRUE(a.path_complete());
  ASSERT_TRUE(w.step_until([&] { return o.transform().position().x > -2.0f; }, 600));

  nav.set_area_open(kDoorway, false);
  w.step();
  EXPECT_TRUE(a.has_path());
  EXPECT_FALSE(a.path_complete());
  EXPECT_LE(a.path_end().x, -0.45f);
  EXPECT_EQ(a.destination(), kEast);
  ASSERT_TRUE(w.step_until([&] { return a.remaining_distance() <= a.stopping_distance; }, 600));
  w.step(60);
  EXPECT_LE(o.transform().position().x, -0.45f);

  nav.set_area_open(kDoorway, true);
  w.step();
  EXPECT_TRUE(a.path_complete());
  ASSERT_TRUE(w.step_until([&] { return a.remaining_distance() <= a.stopping_distance; }, 600));
  EXPECT_NEAR(distance(o.transform().position(), kEast), 0.0f, 0.1f);
  EXPECT_EQ(w.log().errors(), 0);
}

// The bake cache counts the areas: the same areas reuse the bake, a moved box or another id
// bakes again (and the moved box, now across the west room, closes the floor where it is).
TEST(NavAreaTest, TheBakeCacheKeysOnTheAreas) {
  TestWorld w;
  two_rooms(w);
  NavService& nav = w->service<NavService>();
  GameObject& doorway = *w->find("Area 3");
  ASSERT_TRUE(nav.bake());
  EXPECT_FALSE(nav.last_bake_cached());
  ASSERT_TRUE(nav.bake());
  EXPECT_TRUE(nav.last_bake_cached());

  const Vec3 far_west(-9.0f, 0.0f, 0.0f);
  doorway.transform().set_position(Vec3(-6.0f, 0.0f, 0.0f));
  doorway.transform().set_local_scale(Vec3(1.0f, 1.0f, 7.0f));
  ASSERT_TRUE(nav.bake());
  EXPECT_FALSE(nav.last_bake_cached());
  nav.set_area_open(kDoorway, false);
  EXPECT_TRUE(nav.find_path(kWest + Vec3(2.0f, 0.0f, 0.0f), kEast).complete);
  EXPECT_FALSE(nav.find_path(kEast, far_west).complete);

  doorway.get_component<NavArea>()->area = 4;
  ASSERT_TRUE(nav.bake());
  EXPECT_FALSE(nav.last_bake_cached());
  EXPECT_TRUE(nav.find_path(kEast, far_west).complete);  // area 4 is open

  doorway.get_component<NavArea>()->area = 40;  // refused at the bake: marks nothing
  ASSERT_TRUE(nav.bake());
  EXPECT_EQ(w.log().errors(), 1);
}

// A gate sets its area from its condition at its start and whenever the answer changes, leaving
// settings made between changes alone; one that stays open stops asking once it opened.
TEST(NavAreaGateTest, FollowsItsConditionOrOpensForGood) {
  for (bool stays_open : {false, true}) {
    SCOPED_TRACE(stays_open);
    TestWorld w;
    NavService& nav = w->service<NavService>();
    bool open = false;
    NavAreaGate& g = w.create("Gate").add_component<NavAreaGate>();
    g.area = kDoorway;
    g.is_open = [&] { return open; };
    g.stays_open = stays_open;
    w.step();
    EXPECT_FALSE(nav.area_open(kDoorway));
    nav.set_area_open(kDoorway, true);  // set by someone else: kept while the answer holds
    w.step();
    EXPECT_TRUE(nav.area_open(kDoorway));
    nav.set_area_open(kDoorway, false);
    open = true;
    w.step();
    EXPECT_TRUE(nav.area_open(kDoorway));
    EXPECT_EQ(g.opened_for_good(), stays_open);
    open = false;
    w.step();
    EXPECT_EQ(nav.area_open(kDoorway), stays_open);
  }
}
