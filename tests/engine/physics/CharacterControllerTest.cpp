#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// A 2 m tall controller standing on a floor at y = 0 (its object's position is its centre).
struct Walker {
  StepWorld tw;
  GameObject& floor = box(tw, "Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& player = tw.create("Player");
  CharacterController& cc = player.add_component<CharacterController>();

  explicit Walker(Vec3 start = {0, 1.05f, 0}) { player.transform().set_position(start); }
  Vec3 pos() const { return player.transform().position(); }
  // Walks `steps` moves of `per_move` plus a little gravity, as a first-person mover would.
  void walk(Vec3 per_move, int steps) {
    for (int i = 0; i < steps; ++i) cc.move(per_move + Vec3(0, -0.05f, 0));
  }
};

}  // namespace

TEST(PhysicsCharacter, FallsOntoTheFloorAndIsGrounded) {
  Walker w({0, 3, 0});
  w.cc.move({0, -0.5f, 0});
  EXPECT_FALSE(w.cc.is_grounded());
  EXPECT_NEAR(w.pos().y, 2.5f, 1e-4f);
  for (int i = 0; i < 10; ++i) w.cc.move({0, -0.5f, 0});
  EXPECT_TRUE(w.cc.is_grounded());
  EXPECT_NEAR(w.pos().y, 1.0f, 0.03f);  // resting on the floor, skin width above it
  EXPECT_TRUE(w.cc.collision_flags() & kCollidedBelow);
  w.cc.move({0, 0.2f, 0});
  EXPECT_FALSE(w.cc.is_grounded());
}

TEST(PhysicsCharacter, SlidesAlongAWall) {
  Walker w;
  box(w.tw, "Wall", {0, 1, 2}, {10, 2, 1});  // face at z = 1.5
  w.walk({0.1f, 0, 0.1f}, 30);             // diagonally into the wall
  EXPECT_NEAR(w.pos().z, 1.0f, 0.03f);     // stopped by it (radius 0.5)...
  EXPECT_GT(w.pos().x, 2.5f);              // ...but kept going along it
  EXPECT_TRUE(w.cc.collision_flags() & kCollidedSides);
  EXPECT_TRUE(w.cc.is_grounded());
  EXPECT_NEAR(w.pos().y, 1.0f, 0.03f);
}

TEST(PhysicsCharacter, ClimbsStepsUpToTheStepOffset) {
  struct Case {
    float step_height;
    bool climbs;
  } cases[] = {{0.2f, true}, {0.29f, true}, {0.4f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step_height);
    Walker w;
    box(w.tw, "Step", {0, c.step_height / 2, 3}, {4, c.step_height, 2});  // from z = 2 to 4
    w.walk({0, 0, 0.05f}, 60);  // 3 m forward
    if (c.climbs) {
      EXPECT_GT(w.pos().z, 2.9f);
      EXPECT_NEAR(w.pos().y, 1.0f + c.step_height, 0.04f);
      EXPECT_TRUE(w.cc.is_grounded());
    } else {
      EXPECT_NEAR(w.pos().z, 1.5f, 0.03f);
      EXPECT_NEAR(w.pos().y, 1.0f, 0.03f);
    }
  }
}

TEST(PhysicsCharacter, StopsAtSlopesSteeperThanTheLimit) {
  struct Case {
    float degrees;
    bool climbs;
  } cases[] = {{30.0f, true}, {60.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    Walker w;
    // Rises towards +z out of the floor at z ≈ 3.8.
    GameObject& ramp = box(w.tw, "Ramp", {0, 0, 4}, {4, 0.2f, 8});
    ramp.transform().set_euler_angles({-c.degrees, 0, 0});
    w.walk({0, 0, 0.05f}, 100);  // 5 m
    if (c.climbs) {
      EXPECT_NEAR(w.pos().z, 5.0f, 0.05f);
      EXPECT_NEAR(w.pos().y, 1.0f + (w.pos().z - 3.8f) * std::tan(glm::radians(c.degrees)), 0.15f);
      EXPECT_TRUE(w.cc.is_grounded());
    } else {
      EXPECT_LT(w.pos().z, 3.8f);
      EXPECT_LT(w.pos().y, 1.4f);
    }
  }
}

TEST(PhysicsCharacter, VelocityHeightAndBadInput) {
  Walker w;
  w.tw.step();
  w.cc.move({0, 0, 0.1f});
  EXPECT_NEAR(w.cc.velocity().z, 0.1f / w.tw->dt(), 1e-3f);  // outside a fixed step: per frame time
  w.cc.set_height(1.2f);  // crouch: the centre stays, the capsule shrinks
  EXPECT_NEAR(w.cc.bounds().size().y, 1.2f, 1e-4f);
  auto hit = physics(w.tw).raycast(Ray{{0, 3, 0.1f}, {0, -1, 0}}, 5.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, w.pos().y + 0.6f, 1e-2f);
  w.cc.set_height(0.7f);  // below 2 × radius: a sphere
  EXPECT_NEAR(w.cc.bounds().size().y, 1.0f, 1e-4f);

  w.tw.log().clear();
  Vec3 before = w.pos();
  w.cc.move({std::nanf(""), 0, 0});
  EXPECT_EQ(w.tw.log().errors(), 1);
  EXPECT_EQ(w.pos(), before);
  w.cc.set_enabled(false);
  w.cc.move({1, 0, 0});
  EXPECT_EQ(w.pos(), before);
}

TEST(PhysicsCharacter, PushesOutOfGeometryItWasPutInto) {
  Walker w;
  box(w.tw, "Crate", {0.8f, 1, 0});  // overlaps the capsule by 0.2
  w.cc.move({0, -0.01f, 0});
  EXPECT_NEAR(w.pos().x, -0.0f - 0.2f, 0.02f);
}
