#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavArea.h"
#include "engine/nav/NavService.h"
#include "game/villain/OrvellaControl.h"
#include "game/villain/OrvellaDetection.h"
#include "support/TestWorld.h"
#include "VillainScene.h"

using namespace engine;
using namespace villain_test;
using testing_support::TestWorld;

namespace {

// A frame time that adds up to 6 s exactly (48 frames), so the idle rule can be pinned to the frame.
constexpr float kDt = 0.125f;

bool Arrived(const Villain& v) { return v.agent->remaining_distance() <= v.agent->stopping_distance; }

}  // namespace

// A noise alert (speed 3, run) is run to round the wall; the frame that first finds the villain at
// its destination switches to idle; after 6 s there in total the patrol pick walks it to a way
// point at speed 1 again.
TEST(OrvellaControlTest, AlertIdlesOnArrivalAndPatrolPickFollowsAfterSixSeconds) {
  TestWorld w(kDt);
  BuildHouse(w.world());
  VillainOptions o;
  o.senses = Senses::Main;  // for the alert entry point
  Villain v = BuildVillain(w.world(), o);
  w.step();
  const Vec3 wayPoint = v.wayPoints[0]->transform().position();
  EXPECT_EQ(v.agent->destination(), wayPoint);
  EXPECT_FLOAT_EQ(v.agent->speed, 1.0f);
  EXPECT_EQ(OrvellaControl::Instance.get(), v.control.get());

  // What a landing object does: alert at speed 3, then ask for the run animation.
  const Vec3 noise(3.0f, 0.0f, -2.0f);  // behind the wall
  v.det->OrvellaAlertPosition(noise, 3.0f);
  v.control->RunAnim = true;
  EXPECT_EQ(v.agent->destination(), noise);
  EXPECT_FLOAT_EQ(v.agent->speed, 3.0f);
  EXPECT_GT(v.agent->remaining_distance(), 12.0f);  // round the wall, not straight through it

  w.step();
  EXPECT_TRUE(v.param("isrun"));
  EXPECT_FALSE(v.param("isWalking"));
  EXPECT_FALSE(v.param("idle"));

  ASSERT_TRUE(w.step_until([&] { return Arrived(v); }, 200));
  EXPECT_FALSE(v.param("idle"));  // the agent arrived after this frame's update
  w.step();
  EXPECT_TRUE(v.param("idle"));
  EXPECT_FALSE(v.param("isrun"));
  EXPECT_FALSE(v.param("isWalking"));
  EXPECT_FLOAT_EQ(v.control->stayTime, kDt);

  w.step(46);  // 5.875 s at the destination
  EXPECT_FLOAT_EQ(v.control->stayTime, 47 * kDt);
  EXPECT_EQ(v.agent->destination(), noise);
  EXPECT_FLOAT_EQ(v.agent->speed, 3.0f);
  EXPECT_TRUE(v.control->RunAnim);

  w.step();  // 6 s
  EXPECT_EQ(v.agent->destination(), wayPoint);
  EXPECT_FLOAT_EQ(v.agent->speed, 1.0f);
  EXPECT_FALSE(v.control->RunAnim);
  EXPECT_EQ(v.control->randomIndex, 0);

  w.step();  // under way again: walking, and the idle time starts over
  EXPECT_FLOAT_EQ(v.control->stayTime, 0.0f);
  EXPECT_TRUE(v.param("isWalking"));
  EXPECT_FALSE(v.param("isrun"));
  EXPECT_FALSE(v.param("idle"));
}

// Until a new path is under way the pick repeats every frame, and the idle time keeps growing.
// The pick also clears a stop left by an attack.
TEST(OrvellaControlTest, PatrolPickRepeatsEachFrameUntilTheVillainMoves) {
  TestWorld w(kDt);
  BuildHouse(w.world());
  VillainOptions o;
  o.wayPoints = {o.position};  // the only point is where it stands
  Villain v = BuildVillain(w.world(), o);

  w.step();               // start: the first pick
  v.agent->speed = 3.0f;  // marks a pick: every pick sets it back to 1
  while (v.control->stayTime + kDt < OrvellaControl::kIdleSeconds) {
    w.step();
    ASSERT_TRUE(v.param("idle"));
    ASSERT_FLOAT_EQ(v.agent->speed, 3.0f) << "picked after " << v.control->stayTime << " s";
  }
  w.step();
  EXPECT_FLOAT_EQ(v.control->stayTime, 6.0f);
  EXPECT_FLOAT_EQ(v.agent->speed, 1.0f);

  v.agent->speed = 3.0f;
  v.agent->is_stopped = true;
  w.step();
  EXPECT_FLOAT_EQ(v.agent->speed, 1.0f);
  EXPECT_FALSE(v.agent->is_stopped);
  EXPECT_FLOAT_EQ(v.control->stayTime, 6.0f + kDt);

  v.wayPoints[0]->transform().set_position(Vec3(5.0f, 0.0f, 0.0f));
  w.step();  // picks the moved point and sets off
  w.step();
  EXPECT_FLOAT_EQ(v.control->stayTime, 0.0f);
  EXPECT_TRUE(v.param("isWalking"));
  EXPECT_FALSE(v.param("idle"));
}

TEST(OrvellaControlTest, MovingParametersFollowRunAnim) {
  struct Row {
    bool runAnim;
    bool isrun, isWalking, idle;
  };
  for (const Row& r : {Row{false, false, true, false}, Row{true, true, false, false}}) {
    SCOPED_TRACE(r.runAnim ? "RunAnim true" : "RunAnim false");
    TestWorld w(kDt);
    BuildHouse(w.world());
    Villain v = BuildVillain(w.world(), {});
    w.step();
    v.control->RunAnim = r.runAnim;
    w.step(2);
    ASSERT_FALSE(Arrived(v));
    EXPECT_EQ(v.param("isrun"), r.isrun);
    EXPECT_EQ(v.param("isWalking"), r.isWalking);
    EXPECT_EQ(v.param("idle"), r.idle);
  }
}

TEST(OrvellaControlTest, MissingWayPointsAreReportedNotFollowed) {
  TestWorld w(kDt);
  BuildHouse(w.world());
  VillainOptions o;
  o.wayPoints = {};
  Villain v = BuildVillain(w.world(), o);
  v.control->wayPoints = {Ref<GameObject>()};
  w.step();
  EXPECT_FALSE(v.agent->has_path());
  EXPECT_EQ(w.log().count_containing("way point 0 is missing"), 1);
  v.control->wayPoints.clear();
  v.control->Shuffle_My_Location();
  EXPECT_EQ(w.log().count_containing("has no way points"), 1);
}

TEST(RunAnimEventTest, CallsSubscribersInOrderAndDropsUnsubscribedOnes) {
  TestWorld w;
  OrvellaDetection::RunAnimEvent e;
  e.raise();  // nobody listens: nothing happens
  std::vector<int> calls;
  auto t1 = e.subscribe([&] { calls.push_back(1); });
  OrvellaDetection::RunAnimEvent::Token t2 = 0;
  t2 = e.subscribe([&] {
    calls.push_back(2);
    e.unsubscribe(t2);  // a handler may leave during the call; the rest of this raise goes on
  });
  e.subscribe([&] { calls.push_back(3); });
  e.raise();
  e.unsubscribe(t1);
  e.unsubscribe(0);
  e.raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 3}));
}

TEST(OrvellaControlTest, RestartLoadsTheFirstSceneOfTheList) {
  TestWorld w;
  World::register_scene("First", 0, [](World& world) { world.create("First scene marker"); });
  World::register_scene("Second", 1, [](World& world) { world.create("Second scene marker"); });
  BuildHouse(w.world());
  Villain v = BuildVillain(w.world(), {});
  w.step();
  v.control->Restart();
  w.step();
  EXPECT_NE(w->find("First scene marker"), nullptr);
  EXPECT_EQ(w->scene_index(), 0);
  World::clear_scene_registry();
}

// Every way point of a patrol is picked over seeds, the last one too, and the villain heads for
// the point it picked.
TEST(OrvellaControlTest, PatrolPicksReachEveryWayPoint) {
  const std::vector<Vec3> points{{5, 0, 5}, {5, 0, -5}, {-5, 0, 5}, {-5, 0, -5}};
  std::vector<int> picked(points.size(), 0);
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    TestWorld w(kDt, seed);
    BuildHouse(w.world());
    VillainOptions o;
    o.position = Vec3(-2.0f, 0.0f, 0.0f);
    o.wayPoints = points;
    Villain v = BuildVillain(w.world(), o);
    w.step();
    const int i = v.control->randomIndex;
    ASSERT_GE(i, 0);
    ASSERT_LT(i, static_cast<int>(points.size()));
    EXPECT_EQ(v.agent->destination(), points[i]);
    ++picked[i];
  }
  for (size_t i = 0; i < points.size(); ++i) EXPECT_GT(picked[i], 0) << "way point " << i << " never picked";
}

// A way point behind a closed doorway (a nav area the agents leave out) gets a partial path: the
// villain stops on its own side, idles there and picks again, and does not stay at the door.
TEST(OrvellaControlTest, WayPointBehindAClosedDoorwayEndsShortThenRepicks) {
  const Vec3 behind(5.0f, 0.0f, 0.0f), near(-5.0f, 0.0f, 3.0f);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    TestWorld w(kDt, seed);
    // Two rooms parted along x = 0, joined by a 1.2 m doorway at z = 0 that is area 2, closed.
    auto source = [&](Vec3 pos, Vec3 scale, bool walkable) {
      GameObject& o = w.create("Nav source");
      o.transform().set_position(pos);
      o.transform().set_local_scale(scale);
      o.add_component<NavMeshSource>().walkable = walkable;
    };
    source(Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 10.0f), true);
    source(Vec3(0.0f, 1.0f, -2.8f), Vec3(0.2f, 2.0f, 4.4f), false);
    source(Vec3(0.0f, 1.0f, 2.8f), Vec3(0.2f, 2.0f, 4.4f), false);
    w.create("Doorway").add_component<NavArea>().set_box(2, Vec3(1.6f, 1.0f, 1.6f));
    w->service<NavService>().set_area_open(2, false);
    VillainOptions o;
    o.position = Vec3(-5.0f, 0.0f, -3.0f);
    o.wayPoints = {behind, near};
    Villain v = BuildVillain(w.world(), o);
    w.step();
    if (v.control->randomIndex != 0) continue;  // a seed whose first pick is the point behind
    SCOPED_TRACE(seed);
    EXPECT_EQ(v.agent->destination(), behind);
    EXPECT_FALSE(v.agent->path_complete());
    ASSERT_TRUE(w.step_until([&] { return Arrived(v); }, 200));
    EXPECT_LT(v.position().x, 0.0f);
    w.step();
    EXPECT_TRUE(v.param("idle"));
    // Picks again after 6 s; a pick of the same point finds it there already and picks again.
    bool crossed = false;
    ASSERT_TRUE(w.step_until(
        [&] {
          crossed |= v.position().x > 0.0f;
          return v.agent->destination() == near && Arrived(v);
        },
        400));
    EXPECT_TRUE(v.agent->path_complete());
    EXPECT_FALSE(crossed);
    EXPECT_NEAR(distance(v.position(), near), 0.0f, 0.3f);
    return;
  }
  FAIL() << "no seed picked the way point behind the doorway first";
}
