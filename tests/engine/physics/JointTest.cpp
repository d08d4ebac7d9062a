#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/physics/Joint.h"

using namespace engine;
using namespace physics_test;

namespace {

// A dynamic box of `size` with a joint of `kind` at `anchor` (its local space).
Joint& jointed_box(StepWorld& tw, const std::string& name, Vec3 pos, Vec3 size, Joint::Kind kind, Vec3 anchor) {
  GameObject& o = box(tw, name, pos, size);
  o.add_component<RigidBody>();
  Joint& j = o.add_component<Joint>();
  j.kind = kind;
  j.anchor = anchor;
  return j;
}

TEST(PhysicsJoint, BallJointHoldsTheBodyAtItsAnchorDistanceToTheWorldOrABody) {
  for (bool toBody : {false, true}) {
    SCOPED_TRACE(toBody ? "to a kinematic body" : "to the world");
    StepWorld tw;
    Vec3 pivot(0, 3, 0);
    Joint& j = jointed_box(tw, "Weight", {0, 2, 0}, Vec3(0.3f), Joint::Kind::Ball, {0, 1, 0});
    j.swing_limit = 180.0f;
    if (toBody) {
      GameObject& hook = box(tw, "Hook", pivot, Vec3(0.2f));
      auto& rb = hook.add_component<RigidBody>();
      rb.set_is_kinematic(true);
      j.connected_body = rb;
    }
    tw.step();
    ASSERT_TRUE(j.joined());
    // Pushed sideways, it swings on its 1-unit string instead of flying off or falling.
    j.game_object().get_component<RigidBody>()->set_velocity({3, 0, 0});
    float longest = 0.0f, shortest = 10.0f;
    for (int i = 0; i < 150; ++i) {
      tw.step();
      float d = distance(j.transform().position(), pivot);
      longest = std::max(longest, d);
      shortest = std::min(shortest, d);
    }
    // A joint gives a little while it swings, and settles at its length.
    EXPECT_NEAR(longest, 1.0f, 0.1f);
    EXPECT_NEAR(shortest, 1.0f, 0.1f);
    EXPECT_GT(std::abs(j.transform().position().x), 0.01f) << "it swung";
    EXPECT_LT(j.transform().position().y, pivot.y - 0.4f) << "hangs below its anchor";
  }
}

TEST(PhysicsJoint, HingeTurnsAboutItsAxisAndStopsAtItsLimit) {
  // A level bar held at one end by a hinge about z at (0, 3, 0): gravity swings its free end down.
  // Held at its left end that is a negative turn about +z, held at its right end a positive one;
  // the limit on that side stops it.
  struct Case {
    float end, min, max, expect;
  };
  for (Case c : {Case{-1.0f, -60.0f, 10.0f, -60.0f}, Case{1.0f, -10.0f, 45.0f, 45.0f}}) {
    SCOPED_TRACE(c.expect);
    StepWorld tw;
    Joint& j = jointed_box(tw, "Bar", {-c.end, 3, 0}, {2, 0.2f, 0.2f}, Joint::Kind::Hinge, {c.end, 0, 0});
    j.axis = {0, 0, 1};
    j.min_angle = c.min;
    j.max_angle = c.max;
    tw.step(200);
    Vec3 r = j.transform().right();
    float angle = std::atan2(r.y, r.x) * 180.0f / 3.14159265f;  // the bar's turn about z
    EXPECT_NEAR(angle, c.expect, 3.0f);
    EXPECT_NEAR(j.hinge_angle(), c.expect, 3.0f);
    EXPECT_NEAR(r.z, 0.0f, 0.01f) << "turns about z only";
    EXPECT_NEAR(distance(j.transform().transform_point({c.end, 0, 0}), Vec3(0, 3, 0)), 0.0f, 0.05f);
  }
}

TEST(PhysicsJoint, JoinedBodiesDoNotCollideButOthersStill) {
  StepWorld tw;
  physics(tw).set_gravity(Vec3(0.0f));
  GameObject& a = box(tw, "A", {0, 1, 0});
  a.add_component<RigidBody>();
  auto& logA = a.add_component<ContactLog>();
  // B overlaps A by half its size: without the joint they would be pushed apart.
  Joint& j = jointed_box(tw, "B", {0.5f, 1, 0}, Vec3(1.0f), Joint::Kind::Ball, {0, 0, 0});
  j.connected_body = a.get_component<RigidBody>();
  tw.step(30);
  EXPECT_NEAR(a.transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(j.transform().position().x, 0.5f, 0.01f);
  EXPECT_EQ(logA.count("collide B"), 0);
  // A third, unjoined body overlapping them is pushed out.
  GameObject& c = box(tw, "C", {0.25f, 1.6f, 0});
  c.add_component<RigidBody>();
  tw.step(30);
  EXPECT_GT(c.transform().position().y, 1.7f);
  EXPECT_EQ(logA.count("collide C"), 1);
}

TEST(PhysicsJoint, ABodyLeavingPhysicsDropsTheJointAndItComesBack) {
  StepWorld tw;
  GameObject& hook = box(tw, "Hook", {0, 10, 0}, Vec3(0.2f));
  auto& hookBody = hook.add_component<RigidBody>();
  hookBody.set_is_kinematic(true);
  Joint& j = jointed_box(tw, "Weight", {0, 9, 0}, Vec3(0.3f), Joint::Kind::Ball, {0, 1, 0});
  j.connected_body = hookBody;
  tw.step(10);
  ASSERT_TRUE(j.joined());
  EXPECT_NEAR(j.transform().position().y, 9.0f, 0.05f);

  hook.set_active(false);
  EXPECT_FALSE(j.joined()) << "dropped at once";
  tw.step(20);
  EXPECT_LT(j.transform().position().y, 8.5f) << "falls freely";

  // Back in physics: the joint holds again, keeping its frames (the weight is pulled back).
  j.transform().set_position({0, 9, 0});
  j.game_object().get_component<RigidBody>()->set_velocity(Vec3(0.0f));
  hook.set_active(true);
  tw.step(60);
  EXPECT_TRUE(j.joined());
  EXPECT_NEAR(distance(j.transform().position(), Vec3(0, 10, 0)), 1.0f, 0.05f);

  // Destroying either side is safe; the joint just stays unjoined.
  destroy(hook);
  tw.step(5);
  EXPECT_FALSE(j.joined());
  destroy(j.game_object());
  tw.step(5);
}

TEST(PhysicsJoint, KinematicSwitchAndBadSettingsKeepTheJointSound) {
  StepWorld tw;
  Joint& j = jointed_box(tw, "Weight", {0, 2, 0}, Vec3(0.3f), Joint::Kind::Ball, {0, 1, 0});
  j.axis = Vec3(0.0f);  // no axis: logged, x is used
  tw.step();
  EXPECT_TRUE(j.joined());
  EXPECT_TRUE(tw.log().contains("Joint on 'Weight' has no axis; the x axis is used"));
  // A rebuilt body (mass or kinematic change) leaves and rejoins the simulation: so does the joint.
  auto* rb = j.game_object().get_component<RigidBody>();
  rb->set_mass(3.0f);
  rb->set_is_kinematic(true);
  rb->set_is_kinematic(false);
  tw.step(50);
  EXPECT_TRUE(j.joined());
  EXPECT_NEAR(distance(j.transform().position(), Vec3(0, 3, 0)), 1.0f, 0.05f);

  Joint& self = jointed_box(tw, "Self", {5, 2, 0}, Vec3(0.3f), Joint::Kind::Ball, {0, 1, 0});
  self.connected_body = self.game_object().get_component<RigidBody>();
  tw.step();
  EXPECT_FALSE(self.joined());
  EXPECT_TRUE(tw.log().contains("Joint on 'Self' is connected to its own body; it is left out"));
}

}  // namespace
