// The scripted player's forecast of the things it keeps away from: where a walking agent will
// be, how near a plan comes to it, and how near it could come once it is free to go anywhere.
#include <gtest/gtest.h>

#include "autoplay/ThreatWatch.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Physics.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using autoplay::ThreatWatch;

// A 20 x 20 floor with a wall along x = 0 from z = -10 to z = 6 (the way round is north of it),
// and one agent tagged "Threat".
struct Field {
  testing_support::TestWorld tw;
  Ref<NavAgent> agent;
  explicit Field(Vec3 at) {
    {
      auto scope = tw->build_scope();
      auto block = [&](Vec3 c, Vec3 size, bool walk) {
        GameObject& b = tw.create("Block");
        b.transform().set_position(c);
        b.add_component<BoxCollider>().set_size(size);
        b.add_component<NavMeshSource>().set_box(size).walkable = walk;
      };
      block(Vec3(0, -0.05f, 0), Vec3(20, 0.1f, 20), true);
      block(Vec3(0, 1.0f, -2.0f), Vec3(0.3f, 2.0f, 16.0f), false);
      GameObject& t = tw.create("Threat");
      t.set_tag("Threat");
      t.transform().set_position(at);
      NavAgent& a = t.add_component<NavAgent>();
      a.speed = 1.0f;
      a.acceleration = 0.0f;
      agent = a;
    }
    tw.step();
  }
  ThreatWatch watch(float pause, float elapsed = 0.0f) {
    ThreatWatch w;
    w.pause_seconds = pause;
    w.refresh(tw.world(), {"Threat"}, elapsed);
    return w;
  }
};

TEST(ThreatWatch, FollowsTheAgentsPathAndMeasuresAPlanAgainstIt) {
  Field f(Vec3(3, 0, -8));
  ASSERT_TRUE(f.agent->set_destination(Vec3(3, 0, 8)));
  f.tw.step();
  ThreatWatch w = f.watch(0.0f);
  ASSERT_EQ(w.tracks().size(), 1u);
  const ThreatWatch::Track& t = w.tracks()[0];
  EXPECT_GT(t.speed, 1.0f);  // a little faster than its agent, to be safe
  Vec3 now = ThreatWatch::position_at(t, 0.0f), later = ThreatWatch::position_at(t, 5.0f);
  EXPECT_NEAR(later.z - now.z, 5.0f * t.speed, 0.05f);
  EXPECT_NEAR(glm::length(ThreatWatch::position_at(t, 100.0f) - Vec3(3, 0, 8)), 0.0f, 0.1f) << "then stands at its end";

  // Standing 2 m beside its way: it passes by that close; standing after its end: clear.
  EXPECT_NEAR(w.clearance_at(Vec3(5, 0, 0), 20.0f), 2.0f, 0.1f);
  EXPECT_GT(w.clearance_at(Vec3(5, 0, -9), 20.0f), 2.0f);
  EXPECT_NEAR(w.clearance_at(Vec3(5, 0, 0), 1.0f), glm::length(Vec3(5, 0, 0) - ThreatWatch::position_at(t, 1.0f)), 0.3f)
      << "only as far ahead as asked";
  // Walking across its way to stand in it: it comes by there.
  float crossing = w.clearance({Vec3(6, 0, -4), Vec3(0.5f, 0, -4)}, 2.0f, 6.0f);
  EXPECT_LT(crossing, 3.0f);
  EXPECT_GT(w.clearance({Vec3(8, 0, -4), Vec3(8, 0, -8)}, 2.0f, 6.0f), 4.0f) << "walking away from it";
  EXPECT_NEAR(w.settle_seconds(6.0f), glm::length(t.corners.back() - t.corners.front()) / t.speed + 6.0f, 0.2f);
  float d = 0.0f;
  EXPECT_EQ(w.nearest(Vec3(3, 0, -10), &d), t.object);
  EXPECT_NEAR(d, glm::length(Vec3(3, 0, -10) - t.corners.front()), 1e-3f);
}

TEST(ThreatWatch, ReachOnceFreeGoesByTheWalkedWayAndItsPause) {
  // Standing at the wall's east side; the place 2 m off through the wall is some 12 m round it.
  Field f(Vec3(1, 0, -5));
  const Vec3 behind(-1, 0, -5);
  ThreatWatch fresh = f.watch(6.0f);
  ASSERT_EQ(fresh.tracks().size(), 1u);
  EXPECT_EQ(fresh.tracks()[0].speed, 0.0f);
  EXPECT_NEAR(fresh.tracks()[0].free_in, 6.0f, 1e-3f);
  EXPECT_EQ(fresh.reach_margin(f.tw.world(), behind, 5.0f), ThreatWatch::kFar) << "still pausing";
  float round = fresh.reach_margin(f.tw.world(), behind, 8.0f);
  EXPECT_GT(round, 12.0f);  // the walked way, not the 2 m through the wall
  EXPECT_LT(round, 25.0f);
  // Having stood there 4 s already, it is free 4 s sooner.
  ThreatWatch later;
  later.pause_seconds = 6.0f;
  later.refresh(f.tw.world(), {"Threat"}, 0.0f);
  later.refresh(f.tw.world(), {"Threat"}, 4.0f);
  EXPECT_NEAR(later.tracks()[0].free_in, 2.0f, 1e-3f);
  EXPECT_NEAR(later.reach_margin(f.tw.world(), behind, 8.0f), round - 4.0f * later.tracks()[0].top_speed, 0.1f);
  // A threat that is not there (inactive) is no threat.
  f.agent->game_object().set_active(false);
  EXPECT_TRUE(f.watch(6.0f).empty());
  EXPECT_EQ(f.watch(6.0f).clearance_at(behind, 10.0f), ThreatWatch::kFar);
}

}  // namespace
