// Events are worked out whoever listens and reach only components with the hook; placements are
// mirrored from the transforms that moved, parents included.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Overrides no hook, so the volume carries a component that hears nothing of the overlap.
struct Plain : Behaviour {};

}  // namespace

TEST(PhysicsListeners, ListenerAddedDuringAnOverlapHearsStaysAndExitButNoEnter) {
  StepWorld tw;
  GameObject& volume = box(tw, "Volume", Vec3(0), Vec3(2.0f), true);
  volume.add_component<Plain>();
  GameObject& visitor = box(tw, "Visitor", {0.5f, 0, 0});
  tw.step(3);  // overlapping, nobody listening
  auto& late = volume.add_component<ContactLog>();
  tw.step(2);
  // The enter belonged to the steps before this log existed; the two steps since then give one
  // stay each.
  EXPECT_EQ(late.lines, (std::vector<std::string>{"stay Visitor", "stay Visitor"}));
  visitor.transform().set_position({5, 0, 0});
  tw.step();
  EXPECT_EQ(late.count("exit Visitor"), 1);
  visitor.transform().set_position({0.5f, 0, 0});
  tw.step();
  EXPECT_EQ(late.count("enter Visitor"), 1) << "a new overlap is an enter";
}

TEST(PhysicsListeners, ListenerAddedDuringAContactHearsOnlyTheNextContact) {
  StepWorld tw;
  box(tw, "Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& rock = ball(tw, "Rock", {0, 0.6f, 0});
  rock.add_component<RigidBody>();
  // The rock starts 0.1 above its rest height of 0.5, so 60 steps of 0.02 s give it time to land
  // and settle.
  tw.step(60);  // resting on the floor, nobody listening
  auto& late = rock.add_component<ContactLog>();
  tw.step(30);
  EXPECT_EQ(late.count("collide Floor"), 0) << "the contact began before the listener";
  rock.transform().set_position({0, 2, 0});
  // Lifting the rock ended the old contact, so landing again counts as a new one. 200 steps are 4
  // s, ample for a drop of 1.5.
  ASSERT_TRUE(tw.step_until([&] { return late.count("collide Floor") == 1; }, 200));
}

TEST(PhysicsListeners, CollidersFollowMovedAncestorsAndReparenting) {
  StepWorld tw;
  GameObject& root = tw.create("Root");
  GameObject& arm = tw.create("Arm", &root);
  GameObject& hand = box(tw, "Hand", Vec3(0));
  hand.transform().set_parent(&arm, false);
  GameObject& other_root = tw.create("OtherRoot");
  other_root.transform().set_position({0, 0, 20});
  PhysicsWorld& physics = physics_test::physics(tw);
  const Ray down{{0, 10, 0}, {0, -1, 0}};
  ASSERT_TRUE(physics.raycast(down, 20.0f));

  // No step runs before the queries below, so they must pick up the move by themselves, though the
  // hand's own local placement did not change.
  root.transform().set_position({10, 0, 0});  // two levels up
  EXPECT_FALSE(physics.raycast(down, 20.0f));
  auto hit = physics.raycast({{10, 10, 0}, {0, -1, 0}}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object, &hand);

  tw.step();
  arm.transform().set_local_scale(Vec3(4.0f));  // the hand grows with its parent
  // At scale 4 the hand spans x = 8 to 12 with its top at y = 2: a ray at x = 11.5 would miss it
  // unscaled, and now hits after 10 - 2 = 8.
  hit = physics.raycast({{11.5f, 10, 0}, {0, -1, 0}}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 8.0f, 1e-4f);

  // The arm's scale is left behind too: the top is back at y = 0.5, hence 9.5 from y = 10.
  hand.transform().set_parent(&other_root, false);  // local placement kept under the new parent
  EXPECT_FALSE(physics.raycast({{10, 10, 0}, {0, -1, 0}}, 20.0f));
  hit = physics.raycast({{0, 10, 20}, {0, -1, 0}}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
}
