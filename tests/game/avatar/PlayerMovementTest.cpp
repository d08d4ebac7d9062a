#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/avatar/PlayerMovement.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

float Horizontal(Vec3 v) { return glm::length(Vec3(v.x, 0.0f, v.z)); }

float AngleBetween(Vec3 a, Vec3 b) {
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

// Counts fixed steps, to tell frames with a physics step from frames without.
struct StepCounter : Behaviour {
  int steps = 0;
  void fixed_update() override { ++steps; }
};

// A capsule body (radius 0.4, height 2, friction 0) standing on a floor box whose top is y = 0,
// with a view object 0.8 above its centre. One fixed step per frame unless told otherwise.
struct Walker {
  explicit Walker(float frame_dt = 0.02f, Vec3 at = {0.0f, 1.0f, 0.0f}, bool floor = true)
      : tw(frame_dt), input(tw->service<Input>()) {
    if (floor) {
      GameObject& f = tw.create("Floor");
      f.transform().set_position({0.0f, -0.5f, 0.0f});
      f.add_component<BoxCollider>().set_size({200.0f, 1.0f, 200.0f});
    }
    body = &tw.create("Body");
    body->transform().set_position(at);
    CapsuleCollider& capsule = body->add_component<CapsuleCollider>();
    capsule.set_radius(0.4f);
    capsule.set_height(2.0f);
    capsule.set_friction(0.0f);
    rb = &body->add_component<RigidBody>();
    view = &tw.create("View", body);
    view->transform().set_local_position({0.0f, 0.8f, 0.0f});
    pm = &body->add_component<PlayerMovement>();
    pm->LookTransform = *view;
    counter = &tw.create("Counter").add_component<StepCounter>();
  }
  void Settle(int frames = 10) { tw.step(frames); }
  void Look(float yaw, float pitch) {
    body->transform().set_rotation(quat_from_euler({0.0f, yaw, 0.0f}));
    view->transform().set_local_rotation(quat_from_euler({pitch, 0.0f, 0.0f}));
  }

  TestWorld tw;
  Input& input;
  GameObject* body = nullptr;
  GameObject* view = nullptr;
  RigidBody* rb = nullptr;
  PlayerMovement* pm = nullptr;
  StepCounter* counter = nullptr;
};

}  // namespace

TEST(PlayerMovementTest, StartFreezesRotationAndTurnsBuiltInGravityOff) {
  Walker w;
  EXPECT_TRUE(w.rb->use_gravity());
  w.tw.step();
  EXPECT_TRUE(w.rb->freeze_rotation());
  EXPECT_FALSE(w.rb->use_gravity());
  w.Settle(30);
  // Its own gravity holds it on the floor.
  EXPECT_TRUE(w.pm->grounded());
  EXPECT_NEAR(w.body->transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(w.rb->velocity().y, 0.0f, 0.05f);
  EXPECT_EQ(w.tw.log().errors(), 0);
}

// With the stick released on the ground the body brakes by at most GroundControl (1) per step,
// never past zero, and stands still within ceil(v) + 1 steps.
TEST(PlayerMovementTest, ReleasedStickOnTheGroundBrakesAtMostOnePerStep) {
  for (float v : {0.5f, 3.0f, 8.0f}) {
    SCOPED_TRACE(v);
    Walker w;
    w.Settle();
    w.rb->set_velocity(glm::normalize(Vec3(1.0f, 0.0f, 2.0f)) * v);
    float before = v;
    int steps = 0;
    while (Horizontal(w.rb->velocity()) > 1e-3f && steps < 20) {
      w.tw.step();
      ++steps;
      float now = Horizontal(w.rb->velocity());
      EXPECT_LE(before - now, 1.0f + 1e-3f);
      EXPECT_LE(now, before + 1e-4f);
      EXPECT_TRUE(w.pm->grounded());
      before = now;
    }
    EXPECT_LE(steps, static_cast<int>(std::ceil(v)) + 1);
    EXPECT_LT(Horizontal(w.rb->velocity()), 1e-3f);
  }
}

// Full stick forward accelerates by 1 per step to 8 along the view's forward flattened onto the
// ground, however the view is pitched.
TEST(PlayerMovementTest, FullStickReachesWalkingSpeedAlongTheFlattenedView) {
  struct Row {
    float yaw, pitch;
  } rows[] = {{0.0f, 0.0f}, {30.0f, 60.0f}, {-90.0f, -60.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "yaw " << r.yaw << " pitch " << r.pitch);
    Walker w;
    w.Look(r.yaw, r.pitch);
    w.Settle();
    w.input.set_axis("Vertical", 1.0f);
    w.tw.step(7);
    EXPECT_NEAR(Horizontal(w.rb->velocity()), 7.0f, 0.05f);
    w.tw.step();
    EXPECT_NEAR(Horizontal(w.rb->velocity()), 8.0f, 0.05f);
    w.tw.step(10);
    Vec3 v = w.rb->velocity();
    EXPECT_NEAR(Horizontal(v), 8.0f, 0.02f);
    Vec3 flat_forward = quat_from_euler({0.0f, r.yaw, 0.0f}) * kForward;
    EXPECT_LT(AngleBetween(Vec3(v.x, 0.0f, v.z), flat_forward), 0.01f);
    EXPECT_NEAR(w.body->transform().position().y, 1.0f, 0.02f);  // walks on the floor, not into the air
  }
  // A view looking straight down has no sideways direction: the side axis does nothing (and
  // nothing turns NaN), while forward still walks.
  Walker w;
  w.Look(0.0f, 90.0f);
  w.Settle();
  w.input.set_axis("Horizontal", 1.0f);
  w.tw.step(12);
  ASSERT_TRUE(is_finite(w.rb->velocity()) && is_finite(w.body->transform().position()));
  EXPECT_LT(Horizontal(w.rb->velocity()), 1e-3f);
  w.input.set_axis("Vertical", 1.0f);
  w.tw.step(12);
  EXPECT_NEAR(w.rb->velocity().z, 8.0f, 0.05f);
  EXPECT_NEAR(w.rb->velocity().x, 0.0f, 1e-3f);
}

TEST(PlayerMovementTest, InTheAirTheSteeringChangesAtMostAirControlPerStep) {
  Walker w(0.02f, {0.0f, 50.0f, 0.0f});
  w.input.set_axis("Vertical", 1.0f);
  w.input.set_axis("Horizontal", -1.0f);
  w.tw.step();  // start
  w.tw.step();  // the first step with the stick steers
  float before = Horizontal(w.rb->velocity());
  EXPECT_NEAR(before, 0.2f, 1e-3f);
  for (int i = 0; i < 20; ++i) {
    Vec3 v0 = w.rb->velocity();
    w.tw.step();
    Vec3 v1 = w.rb->velocity();
    EXPECT_FALSE(w.pm->grounded());
    EXPECT_LE(Horizontal(v1 - v0), 0.2f + 1e-4f);
    EXPECT_GT(Horizontal(v1), Horizontal(v0) - 1e-4f);  // still steering the same way
    EXPECT_NEAR(v1.y - v0.y, -9.81f * 0.02f, 1e-3f);    // gravity is all that acts upwards
  }
}

TEST(PlayerMovementTest, JumpFromTheGroundOnlyAndEveryStepClearsTheRequest) {
  Walker w;
  w.Settle();
  w.input.press_button("Jump");
  w.tw.step();  // the press is latched in this frame's update
  EXPECT_TRUE(w.pm->jump);
  w.tw.step();  // the next physics step jumps
  EXPECT_FALSE(w.pm->jump);
  EXPECT_NEAR(w.rb->velocity().y, 5.0f - 9.81f * 0.02f, 0.02f);

  // A press in the air is used up by the next step; landing does not jump.
  w.tw.step(10);
  ASSERT_FALSE(w.pm->grounded());
  w.input.press_button("Jump");
  w.tw.step();
  EXPECT_TRUE(w.pm->jump);
  float vy = w.rb->velocity().y;
  w.tw.step();
  EXPECT_FALSE(w.pm->jump);
  EXPECT_NEAR(w.rb->velocity().y, vy - 9.81f * 0.02f, 1e-3f);
  ASSERT_TRUE(w.tw.step_until([&] { return w.pm->grounded(); }, 100));
  for (int i = 0; i < 30; ++i) {
    w.tw.step();
    EXPECT_LT(w.rb->velocity().y, 0.5f);
  }
  EXPECT_NEAR(w.body->transform().position().y, 1.0f, 0.02f);
}

// At 100 frames a second every other frame has no physics step; a press seen in such a frame
// waits for the next step.
TEST(PlayerMovementTest, JumpPressedInAFrameWithoutAPhysicsStepStillJumps) {
  Walker w(0.01f);
  w.Settle(40);
  // Find a frame boundary after which the next frame has no step.
  int before = w.counter->steps;
  w.tw.step();
  if (w.counter->steps == before) w.tw.step();
  before = w.counter->steps;
  w.input.press_button("Jump");
  w.tw.step();
  ASSERT_EQ(w.counter->steps, before) << "the press frame must have no physics step";
  EXPECT_TRUE(w.pm->jump);
  w.tw.step();
  ASSERT_EQ(w.counter->steps, before + 1);
  EXPECT_NEAR(w.rb->velocity().y, 5.0f - 9.81f * 0.02f, 0.02f);
}

// Turning gravity swings the body upright against it: the angle between its up axis and
// −Gravity shrinks by RotationRate (×0.9) each step, with every axis finite. With gravity along
// the body's right axis the heading comes from its forward instead.
TEST(PlayerMovementTest, ChangedGravityTurnsTheBodyUprightAgainstIt) {
  struct Row {
    const char* name;
    float yaw;
    Vec3 gravity;
    Vec3 heading;  // where the body's forward ends up
  } rows[] = {
      {"gravity along -z", 0.0f, {0.0f, 0.0f, -9.81f}, {0.0f, -1.0f, 0.0f}},
      {"gravity along -x, the body's right", 0.0f, {-9.81f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {"gravity along +z, the right of a body facing -x", -90.0f, {0.0f, 0.0f, 9.81f}, {-1.0f, 0.0f, 0.0f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Walker w(0.02f, {0.0f, 1.0f, 0.0f}, /*floor=*/false);
    w.Look(r.yaw, 0.0f);
    w.tw.step();
    w.pm->Gravity = r.gravity;
    Vec3 up_target = -glm::normalize(r.gravity);
    float angle = AngleBetween(w.body->transform().up(), up_target);
    EXPECT_NEAR(angle, 1.5708f, 1e-3f);
    for (int i = 0; i < 40; ++i) {
      w.tw.step();
      const Transform& t = w.body->transform();
      ASSERT_TRUE(is_finite(t.up()) && is_finite(t.forward()) && is_finite(t.position()));
      float now = AngleBetween(t.up(), up_target);
      EXPECT_NEAR(now, angle * 0.9f, 2e-3f) << "step " << i;
      angle = now;
    }
    EXPECT_LT(AngleBetween(w.body->transform().forward(), r.heading), 0.05f);
    // It falls the new way.
    Vec3 v = w.rb->velocity();
    ASSERT_TRUE(is_finite(v));
    // Early on the steering brakes the part of the fall that lies in the body's own plane.
    EXPECT_GT(glm::dot(v, glm::normalize(r.gravity)), 0.9f * 9.81f * 0.02f * 40.0f);
    EXPECT_EQ(w.tw.log().errors(), 0);
  }
}

TEST(PlayerMovementTest, ZeroGravitySkipsGroundTestTurnAndPullAndLogsOnce) {
  Walker w;
  w.Look(0.0f, 0.0f);
  w.Settle();
  ASSERT_TRUE(w.pm->grounded());
  const Quat leaning = quat_from_euler({0.0f, 0.0f, 20.0f});
  w.body->transform().set_rotation(leaning);
  w.pm->Gravity = Vec3(0.0f);
  w.input.set_axis("Vertical", 1.0f);
  w.tw.step(10);
  EXPECT_FALSE(w.pm->grounded());
  EXPECT_LT(AngleBetween(w.body->transform().up(), leaning * kUp), 1e-4f);
  EXPECT_NEAR(w.rb->velocity().z, 2.0f, 0.01f);  // steers at the air rate, nothing pulls
  EXPECT_NEAR(w.rb->velocity().y, 0.0f, 1e-3f);
  EXPECT_EQ(w.tw.log().count_containing("PlayerMovement on 'Body': Gravity is zero"), 1);
  EXPECT_TRUE(is_finite(w.body->transform().position()));
}

TEST(PlayerMovementTest, MissingReferencesLogOnceAndSkipOnlyWhatNeedsThem) {
  // No view: the body does not walk but still falls and lands.
  {
    Walker w(0.02f, {0.0f, 3.0f, 0.0f});
    w.pm->LookTransform = {};
    w.input.set_axis("Vertical", 1.0f);
    w.tw.step(100);
    EXPECT_NEAR(w.body->transform().position().y, 1.0f, 0.03f);
    EXPECT_LT(Horizontal(w.rb->velocity()), 1e-3f);
    EXPECT_EQ(w.tw.log().count_containing("PlayerMovement on 'Body': LookTransform is not set"), 1);
  }
  // No rigid body: one line, nothing else happens.
  {
    TestWorld tw(0.02f);
    GameObject& o = tw.create("Loose");
    o.add_component<PlayerMovement>();
    tw->service<Input>().press_button("Jump");
    tw.step(5);
    EXPECT_EQ(tw.log().count_containing("PlayerMovement on 'Loose': no RigidBody"), 1);
    EXPECT_EQ(o.transform().position(), Vec3(0.0f));
  }
}
