/*
 * Bakes navigation meshes from box geometry and checks the paths, samples and raycasts they give,
 * and how agents walk on them. Each test makes its own TestWorld, places box sources, then either
 * calls bake() on the service or just gives an agent a destination, which is enough to get a mesh.
 * Geometry therefore has to be in place before the first destination is set. Time passes only
 * through step and step_until, at 60 steps to the second, so step counts below are durations. The
 * error log is part of the result: many tests check how often a message appears, not only that it
 * does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavService.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Matched as part of a longer message, so it has to stay a literal fragment of what the agent
// logs.
constexpr const char* kOffMesh = "is not on a navigation mesh";
constexpr const char* kNoGeometry = "Navigation mesh bake found no walkable geometry; the navigation mesh is empty";

// A unit box source scaled and placed by its object's transform.
GameObject& box(TestWorld& w, const char* name, Vec3 pos, Vec3 scale, bool walkable = true,
                Vec3 euler = Vec3(0.0f)) {
  // The scale gives full edge lengths about the centre, so a top face lies at pos.y + scale.y / 2:
  // the usual floor at -0.1 with height 0.2 has its top at y = 0.
  GameObject& o = w.create(name);
  o.transform().set_position(pos);
  o.transform().set_local_scale(scale);
  o.transform().set_euler_angles(euler);
  o.add_component<NavMeshSource>().walkable = walkable;
  return o;
}

// 20 x 20 floor with its top at y = 0, and a wall across x = 0 from z = -6 to z = 6.
void floor_with_wall(TestWorld& w) {
  box(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 20.0f));
  // Not walkable, so it only cuts floor away. The floor reaches z = +-10 and the wall z = +-6,
  // which leaves a 4 m gap at either end to walk through.
  box(w, "Wall", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.4f, 2.0f, 12.0f), false);
}

// Adds the agent without baking or setting a destination. The start position is set before the
// component is added, so the agent never exists at the origin first.
NavAgent& agent_at(TestWorld& w, Vec3 pos) {
  GameObject& o = w.create("Agent");
  o.transform().set_position(pos);
  NavAgent& a = o.add_component<NavAgent>();
  a.speed = 3.5f;
  return a;
}

// Repeats the half sizes of the wall in floor_with_wall (0.4 / 2 and 12 / 2), so both must change
// together. Height is ignored, and a point exactly on a face counts as outside.
bool in_wall(Vec3 p) { return std::abs(p.x) < 0.2f && std::abs(p.z) < 6.0f; }

}  // namespace

// Follows one walk from no path, through arrival and rest, to a path reset by hand.
TEST(NavAgentTest, WalksAroundAnObstacleAndStopsAtStoppingDistance) {
  TestWorld w;
  floor_with_wall(w);
  NavAgent& a = agent_at(w, Vec3(-5.0f, 0.0f, 0.0f));
  a.stopping_distance = 0.5f;
  const Vec3 goal(5.0f, 0.0f, 0.0f);

  EXPECT_FALSE(a.has_path());
  // Without a path the distance is infinite, not zero, so the arrival test used below, remaining
  // <= stopping, cannot pass for an agent that has nowhere to go.
  EXPECT_TRUE(std::isinf(a.remaining_distance()));
  ASSERT_TRUE(a.set_destination(goal));
  EXPECT_TRUE(a.has_path());
  EXPECT_FALSE(a.path_pending());
  EXPECT_TRUE(a.path_complete());
  // Around the wall end (z = +-6): far longer than the straight 10 m.
  EXPECT_GT(a.remaining_distance(), 14.0f);
  // Grown by the 0.4 m agent radius, the wall is rounded at about x = +-0.6, z = +-6.4. That makes
  // two legs of about 7.8 m and 1.2 m between them, about 16.7 m in all.
  EXPECT_LT(a.remaining_distance(), 20.0f);

  float top_speed = 0.0f;
  bool crossed_wall = false;
  // The condition doubles as a probe: each time it is asked it also records wall contact and top
  // speed, so the whole walk is checked and not just its end. The limit is 20 seconds, while 16.7
  // m at 3.5 m/s takes about 5.
  const bool arrived = w.step_until(
      [&] {
        Vec3 p = a.transform().position();
        crossed_wall |= in_wall(p);
        top_speed = std::max(top_speed, glm::length(a.velocity()));
        return a.remaining_distance() <= a.stopping_distance;
      },
      60 * 20);
  ASSERT_TRUE(arrived);
  EXPECT_FALSE(crossed_wall);
  EXPECT_NEAR(top_speed, a.speed, 0.05f);
  // The last leg is straight, so 0.5 m left along the path is also 0.5 m from the goal as the crow
  // flies.
  EXPECT_NEAR(distance(a.transform().position(), goal), 0.5f, 0.1f);
  // Arriving does not drop the path; only reset_path() below does.
  EXPECT_TRUE(a.has_path());

  // It rests there: no creeping, zero velocity, still counted as arrived.
  const Vec3 rest = a.transform().position();
  w.step(30);
  EXPECT_LT(distance(a.transform().position(), rest), 1e-4f);
  EXPECT_EQ(glm::length(a.velocity()), 0.0f);
  EXPECT_LE(a.remaining_distance(), a.stopping_distance);
  EXPECT_EQ(w.log().errors(), 0);

  a.reset_path();
  EXPECT_FALSE(a.has_path());
  EXPECT_TRUE(std::isinf(a.remaining_distance()));
}

TEST(NavAgentTest, TurnsTowardItsMotionAtAngularSpeed) {
  TestWorld w;
  box(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 20.0f));
  NavAgent& a = agent_at(w, Vec3(0.0f, 0.0f, 0.0f));  // facing +z
  a.angular_speed = 90.0f;
  ASSERT_TRUE(a.set_destination(Vec3(5.0f, 0.0f, 0.0f)));  // toward +x: a 90 degree turn
  w.step(30);  // half a second: 45 degrees
  Vec3 f = a.transform().forward();
  // atan2(x, z) gives the heading from +z towards +x, so 0 is the starting direction and 90 is the
  // direction of travel.
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 45.0f, 2.0f);
  // Another second at 90 degrees per second would allow 135 in total; the heading has to stop at
  // 90 without overshooting.
  w.step(60);
  f = a.transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 90.0f, 0.5f);
}

TEST(NavAgentTest, UnreachableDestinationsGoToTheNearestReachablePoint) {
  struct Case {
    const char* what;
    Vec3 goal;
    Vec3 expected_end;
  };
  // The floor's walkable edge is 0.4 (the agent radius) inside its 10 m half size.
  const Case cases[] = {
      {"far off the side of the floor", Vec3(40.0f, 0.0f, 0.0f), Vec3(9.6f, 0.0f, 0.0f)},
      {"high above the floor", Vec3(3.0f, 30.0f, 2.0f), Vec3(3.0f, 0.0f, 2.0f)},
      {"on a separate island", Vec3(20.0f, 0.0f, 0.0f), Vec3(9.6f, 0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    box(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 20.0f));
    // Spans x = 17 to 23, so 7 m of nothing parts it from the floor. It stands in the first case
    // too: its far edge is closer to x = 40 than the floor is, yet the path must end on the floor,
    // at 9.6, because the agent cannot get across.
    box(w, "Island", Vec3(20.0f, -0.1f, 0.0f), Vec3(6.0f, 0.2f, 6.0f));
    NavAgent& a = agent_at(w, Vec3(0.0f, 0.0f, 0.0f));
    a.speed = 10.0f;
    // An unreachable goal is still accepted; the path just ends early.
    ASSERT_TRUE(a.set_destination(c.goal));
    EXPECT_TRUE(a.has_path());
    // The destination stays the point that was asked for, while path_end() tells where the agent
    // will really stop.
    EXPECT_EQ(a.destination(), c.goal);
    EXPECT_NEAR(distance(a.path_end(), c.expected_end), 0.0f, 0.25f);
    ASSERT_TRUE(w.step_until([&] { return a.remaining_distance() <= a.stopping_distance; }, 600));
    EXPECT_NEAR(distance(a.transform().position(), c.expected_end), 0.0f, 0.25f);
    EXPECT_EQ(w.log().errors(), 0);
  }
}

TEST(NavAgentTest, ClimbsARotatedRampOntoAPlatform) {
  TestWorld w;
  box(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 20.0f));
  // Platform top at y = 2 over x in [4, 10]; a 30 degree ramp from the floor up to its edge.
  box(w, "Platform", Vec3(7.0f, 1.0f, 0.0f), Vec3(6.0f, 2.0f, 6.0f));
  const float len = 2.0f / std::sin(glm::radians(30.0f));      // 4 m along the slope
  const float run = len * std::cos(glm::radians(30.0f));       // ~3.46 m horizontally
  // The box is centred half a run before the platform edge and half way up, at x of about 2.27.
  // Lowering it by 0.05, half its thickness, brings its top face, not its middle, roughly level
  // with the floor and the platform. Turning +30 degrees about z raises the +x end.
  box(w, "Ramp", Vec3(4.0f - run / 2.0f, 1.0f - 0.05f, 0.0f), Vec3(len, 0.1f, 2.0f), true,
      Vec3(0.0f, 0.0f, 30.0f));
  NavAgent& a = agent_at(w, Vec3(-6.0f, 0.0f, 0.0f));
  a.speed = 6.0f;
  const Vec3 goal(8.0f, 2.0f, 0.0f);
  ASSERT_TRUE(a.set_destination(goal));
  EXPECT_TRUE(a.path_complete());
  ASSERT_TRUE(w.step_until([&] { return a.remaining_distance() <= a.stopping_distance; }, 60 * 10));
  EXPECT_NEAR(distance(a.transform().position(), goal), 0.0f, 0.2f);
}

TEST(NavServiceTest, BakeWithoutWalkableGeometryLogsOnceAndQueriesFindNothing) {
  struct Case {
    const char* what;
    std::function<void(TestWorld&)> make;
    const char* error;
  };
  // The shelf fails because 0.5 m of width less the 0.4 m agent radius on both sides leaves
  // nothing. The NaN and oversized sources are marked walkable as well, but must be reported by
  // their own message rather than as missing geometry.
  const Case cases[] = {
      {"no sources", [](TestWorld&) {}, kNoGeometry},
      {"only an obstacle", [](TestWorld& w) { box(w, "Crate", Vec3(0.0f), Vec3(4.0f), false); }, kNoGeometry},
      {"a floor too small to stand on", [](TestWorld& w) { box(w, "Shelf", Vec3(0.0f), Vec3(0.5f, 0.1f, 0.5f)); },
       kNoGeometry},
      {"a source scaled to NaN",
       [](TestWorld& w) { box(w, "Bad", Vec3(0.0f), Vec3(std::numeric_limits<float>::quiet_NaN())); },
       "a source has a position that is not finite"},
      {"a floor 100 km wide", [](TestWorld& w) { box(w, "Huge", Vec3(0.0f), Vec3(1e5f, 0.2f, 1e5f)); },
       "too large an area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    c.make(w);
    NavService& nav = w->service<NavService>();
    EXPECT_FALSE(nav.bake());
    EXPECT_EQ(w.log().count_containing(c.error), 1);
    // Together with the count above this means the expected message is the only error; a second,
    // vaguer one would fail here.
    EXPECT_EQ(w.log().errors(), 1);
    EXPECT_FALSE(nav.has_mesh());
    EXPECT_EQ(nav.polygon_count(), 0);
    EXPECT_TRUE(nav.find_path(Vec3(0.0f), Vec3(3.0f, 0.0f, 0.0f)).empty());
    Vec3 p;
    EXPECT_FALSE(nav.sample_position(Vec3(0.0f), 100.0f, &p));
    // With no mesh a raycast reports no hit, so a miss alone does not prove that the way is clear.
    EXPECT_FALSE(nav.raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f)).hit);
  }
}

TEST(NavServiceTest, QueriesOnABakedFloor) {
  TestWorld w;
  floor_with_wall(w);
  NavService& nav = w->service<NavService>();
  ASSERT_TRUE(nav.bake());
  EXPECT_GT(nav.polygon_count(), 0);

  NavPath path = nav.find_path(Vec3(-5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f));
  // Start, at least one bend, and end.
  ASSERT_GE(path.corners.size(), 3u);  // bends round the wall
  EXPECT_TRUE(path.complete);
  EXPECT_GT(path.length(), 14.0f);
  // Samples each leg in steps of 2 %. On a leg of about 8 m that is 0.16 m, fine enough not to
  // jump over the 0.4 m thick wall.
  for (size_t i = 1; i < path.corners.size(); ++i) {
    // No leg crosses the wall.
    for (float t = 0.0f; t <= 1.0f; t += 0.02f)
      EXPECT_FALSE(in_wall(glm::mix(path.corners[i - 1], path.corners[i], t)));
  }

  Vec3 p;
  // The point is 0.8 m above the floor, inside the 1 m search distance; the one 5 m up, below, is
  // outside it and finds nothing.
  ASSERT_TRUE(nav.sample_position(Vec3(3.0f, 0.8f, 3.0f), 1.0f, &p));
  EXPECT_NEAR(distance(p, Vec3(3.0f, 0.0f, 3.0f)), 0.0f, 0.15f);
  EXPECT_FALSE(nav.sample_position(Vec3(3.0f, 5.0f, 3.0f), 1.0f, &p));

  NavRaycastHit hit = nav.raycast(Vec3(-5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -0.6f, 0.2f);  // the wall's side less the agent radius
  // At z = 8 the ray passes the wall end at 6 with more than the agent radius to spare.
  EXPECT_FALSE(nav.raycast(Vec3(-5.0f, 0.0f, 8.0f), Vec3(5.0f, 0.0f, 8.0f)).hit);
}

TEST(NavServiceTest, SceneBuildBakesTheSourcesItMade) {
  TestWorld w;
  // The builder only creates objects and never bakes; loading the scene has to do that once the
  // builder has run.
  World::register_scene("NavTestRoom", 90, [](World& world) {
    GameObject& floor = world.create("Floor");
    floor.add_component<NavMeshSource>().set_box(Vec3(10.0f, 0.2f, 10.0f), Vec3(0.0f, -0.1f, 0.0f));
    GameObject& walker = world.create("Walker");
    walker.transform().set_position(Vec3(-3.0f, 0.0f, 0.0f));
    walker.add_component<NavAgent>();
  });
  ASSERT_TRUE(w->load_scene_now("NavTestRoom"));
  NavService* nav = w->find_service<NavService>();
  ASSERT_NE(nav, nullptr);
  // Checked before the agent gets a destination, so the mesh must come from the scene load and not
  // from the agent's request.
  EXPECT_TRUE(nav->has_mesh());
  NavAgent* a = w->find("Walker")->get_component<NavAgent>();
  EXPECT_TRUE(a->set_destination(Vec3(3.0f, 0.0f, 0.0f)));
  EXPECT_NEAR(a->remaining_distance(), 6.0f, 0.05f);
  // Scenes are registered on World itself and not on this test's world, so the entry would
  // otherwise be left for later tests.
  World::clear_scene_registry();
}

TEST(NavAgentTest, AgentWithoutAMeshLogsOnceAndStays) {
  struct Case {
    const char* what;
    bool floor;
  };
  for (Case c : {Case{"no mesh at all", false}, Case{"far above the mesh", true}}) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    if (c.floor) box(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(10.0f, 0.2f, 10.0f));
    const Vec3 start(0.0f, 50.0f, 0.0f);
    NavAgent& a = agent_at(w, start);
    w.step(5);
    EXPECT_FALSE(a.set_destination(Vec3(1.0f, 0.0f, 0.0f)));
    // A second refusal and a further second of steps must not repeat the message, hence the count
    // of 1 below.
    EXPECT_FALSE(a.set_destination(Vec3(2.0f, 0.0f, 0.0f)));
    w.step(60);
    EXPECT_EQ(w.log().count_containing(kOffMesh), 1);
    EXPECT_FALSE(a.has_path());
    EXPECT_FALSE(a.is_on_nav_mesh());
    EXPECT_EQ(a.transform().position(), start);
    // Put on the mesh by hand, it walks.
    if (c.floor) {
      a.transform().set_position(Vec3(0.0f));
      // Accepted with no step after the move, so being off the mesh earlier does not hold the
      // agent back.
      EXPECT_TRUE(a.set_destination(Vec3(2.0f, 0.0f, 0.0f)));
      w.step(10);
      EXPECT_GT(a.transform().position().x, 0.01f);
    }
  }
}

TEST(NavAgentTest, CarriedOffTheMeshAndBackItResumesItsDestination) {
  TestWorld w;
  box(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 20.0f));
  NavAgent& a = agent_at(w, Vec3(-8.0f, 0.0f, 0.0f));
  ASSERT_TRUE(a.set_destination(Vec3(8.0f, 0.0f, 0.0f)));
  w.step(10);
  a.transform().set_position(Vec3(0.0f, 40.0f, 0.0f));  // lifted away by something else
  // Half a second, kept under the second without progress after which a stranded agent is put back
  // on the mesh by itself.
  w.step(30);
  EXPECT_EQ(a.transform().position(), Vec3(0.0f, 40.0f, 0.0f));
  // The path is gone but the destination is remembered: once back on the floor the agent walks to
  // x = 8 with no new set_destination call.
  EXPECT_FALSE(a.has_path());
  EXPECT_EQ(w.log().count_containing(kOffMesh), 1);
  a.transform().set_position(Vec3(0.0f, 0.0f, 3.0f));
  ASSERT_TRUE(w.step_until([&] { return a.remaining_distance() <= a.stopping_distance; }, 600));
  EXPECT_NEAR(distance(a.transform().position(), Vec3(8.0f, 0.0f, 0.0f)), 0.0f, 0.05f);
  EXPECT_EQ(w.log().count_containing(kOffMesh), 1);
}

TEST(NavAgentTest, NonFiniteInputsAreLoggedAndIgnored) {
  TestWorld w;
  box(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 20.0f));
  NavAgent& a = agent_at(w, Vec3(0.0f));
  ASSERT_TRUE(a.set_destination(Vec3(5.0f, 0.0f, 0.0f)));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(a.set_destination(Vec3(nan, 0.0f, 0.0f)));
  EXPECT_FALSE(a.warp(Vec3(0.0f, std::numeric_limits<float>::infinity(), 0.0f)));
  // One error for each refused call.
  EXPECT_EQ(w.log().errors(), 2);
  EXPECT_EQ(a.destination(), Vec3(5.0f, 0.0f, 0.0f));  // the old path stands
  w.step(20);
  EXPECT_GT(a.transform().position().x, 0.1f);
  EXPECT_TRUE(is_finite(a.transform().position()));
}

TEST(NavAgentTest, TimeScaleZeroAndDisablingFreezeTheAgent) {
  TestWorld w;
  box(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 20.0f));
  NavAgent& a = agent_at(w, Vec3(-8.0f, 0.0f, 0.0f));
  ASSERT_TRUE(a.set_destination(Vec3(8.0f, 0.0f, 0.0f)));
  w.step(20);
  Vec3 held = a.transform().position();
  EXPECT_GT(held.x, -8.0f);

  // Steps still run but no game time passes, so the position must match exactly and not just
  // closely.
  w->set_time_scale(0.0f);
  w.step(60);
  EXPECT_EQ(a.transform().position(), held);
  w->set_time_scale(1.0f);
  w.step(5);
  EXPECT_GT(a.transform().position().x, held.x);

  held = a.transform().position();
  a.set_enabled(false);
  w.step(60);
  EXPECT_EQ(a.transform().position(), held);
  // No new destination is given: the one set before disabling has to survive.
  a.set_enabled(true);
  ASSERT_TRUE(w.step_until([&] { return a.remaining_distance() <= a.stopping_distance; }, 600));
  EXPECT_NEAR(a.transform().position().x, 8.0f, 0.05f);

  // is_stopped halts at once and keeps the path.
  ASSERT_TRUE(a.set_destination(Vec3(-8.0f, 0.0f, 0.0f)));
  w.step(30);
  a.is_stopped = true;
  // Taken right after the flag is set, with no step between, so any coasting to a halt would show
  // up below.
  held = a.transform().position();
  w.step(30);
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_TRUE(a.has_path());
  EXPECT_EQ(glm::length(a.velocity()), 0.0f);
}

TEST(NavServiceTest, UnchangedGeometryReusesTheCachedBake) {
  TestWorld w;
  floor_with_wall(w);
  GameObject& crate = box(w, "Crate", Vec3(-4.0f, 0.5f, 3.0f), Vec3(1.0f), false, Vec3(0.0f, 30.0f, 0.0f));
  NavService& nav = w->service<NavService>();
  ASSERT_TRUE(nav.bake());
  EXPECT_FALSE(nav.last_bake_cached());
  const int polys = nav.polygon_count();
  const float length = nav.find_path(Vec3(-5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f)).length();

  ASSERT_TRUE(nav.bake());
  EXPECT_TRUE(nav.last_bake_cached());
  EXPECT_EQ(nav.polygon_count(), polys);
  EXPECT_FLOAT_EQ(nav.find_path(Vec3(-5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f)).length(), length);

  // Only one position changes, while the number and size of the sources stay the same; that alone
  // must force a new bake.
  crate.transform().set_position(Vec3(-4.0f, 0.5f, -3.0f));
  ASSERT_TRUE(nav.bake());
  EXPECT_FALSE(nav.last_bake_cached());
  // The wall removed, the way is straight.
  w.world().find("Wall")->get_component<NavMeshSource>()->set_enabled(false);
  ASSERT_TRUE(nav.bake());
  EXPECT_FALSE(nav.last_bake_cached());
  // The crate is still there but clear of the line: turned 30 degrees it reaches about 0.68 m from
  // z = -3, and with the agent radius the blocked part ends near z = -1.9.
  EXPECT_NEAR(nav.find_path(Vec3(-5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f)).length(), 10.0f, 0.05f);
  EXPECT_EQ(w.log().errors(), 0);
}

TEST(NavAgentTest, StrandedOffTheMeshWithoutProgressItIsPutBackAndGoesOn) {
  struct Case {
    const char* what;
    bool stairwell;   // an upper storey at y = 3 with a 6 m wide hole over x in [-3, 3]
    Vec3 lifted_to;   // where something else leaves the agent mid-walk
    bool stopped;     // is_stopped set before the lift: it is not trying to get anywhere
    bool recovers;
  };
  const Case cases[] = {
      {"lifted 3 m above an open floor", false, Vec3(0.0f, 3.0f, 0.0f), false, true},
      {"over a stairwell hole at the upper storey's height", true, Vec3(0.0f, 3.0f, 0.0f), false, true},
      {"sunk 2 m under the floor", false, Vec3(0.0f, -2.0f, 0.0f), false, true},
      {"lifted while stopped", false, Vec3(0.0f, 3.0f, 0.0f), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    box(w, "Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 20.0f));
    if (c.stairwell) {
      // Both slabs have their top at y = 3 and end at x = -3 and x = 3, so an agent left at x = 0
      // is level with the storey but has no floor under it until y = 0. Nothing joins the storeys,
      // so it can reach the goal only if it is put back on the lower floor.
      box(w, "UpperWest", Vec3(-6.5f, 2.9f, 0.0f), Vec3(7.0f, 0.2f, 20.0f));
      box(w, "UpperEast", Vec3(6.5f, 2.9f, 0.0f), Vec3(7.0f, 0.2f, 20.0f));
    }
    NavAgent& a = agent_at(w, Vec3(-8.0f, 0.0f, 0.0f));
    const Vec3 goal(8.0f, 0.0f, 4.0f);
    ASSERT_TRUE(a.set_destination(goal));
    w.step(10);
    a.is_stopped = c.stopped;
    a.transform().set_position(c.lifted_to);

    // Under a second of no progress it is left where it was put.
    w.step(50);
    EXPECT_EQ(a.transform().position(), c.lifted_to);
    EXPECT_FALSE(a.is_on_nav_mesh());
    // The 50 steps before were about 0.83 s and these bring the total to 70, about 1.17 s, so the
    // two checks sit on either side of the one second limit.
    w.step(20);
    if (!c.recovers) {
      // A stopped agent makes no progress by choice, so the time must not count as being stranded.
      EXPECT_EQ(a.transform().position(), c.lifted_to);
      continue;
    }
    // A second without getting nearer: back on the mesh, on its way again.
    EXPECT_TRUE(a.is_on_nav_mesh());
    EXPECT_TRUE(a.has_path());
    EXPECT_NE(a.transform().position(), c.lifted_to);
    ASSERT_TRUE(w.step_until([&] { return a.remaining_distance() <= a.stopping_distance; }, 600));
    EXPECT_NEAR(distance(a.transform().position(), goal), 0.0f, 0.05f);
    // Being put back adds no message of its own; the one from leaving the mesh is all there is.
    EXPECT_EQ(w.log().count_containing(kOffMesh), 1);
  }
}
