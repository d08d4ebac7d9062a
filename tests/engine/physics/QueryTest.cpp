/*
 * Checks what rays, swept spheres and overlap spheres report: which collider, at what distance, in
 * what order and under which layer mask. Each case builds a fresh world, places boxes at known
 * distances and queries it, often without a step in between, because queries must reflect
 * transform and activation changes at once. Expected distances follow from the geometry: a unit
 * box centred at z = 4 has its near face at 3.5. The later tests pin down the edges, namely bad
 * input, hits at exactly the maximum reach and ties between colliders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {
// Starts at the origin, so a hit's distance equals the z of the face it meets.
const Ray kAlongZ{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TEST(PhysicsRaycast, HitsNearestSolidColliderAndSkipsTriggersUnlessAsked) {
  testing_support::TestWorld tw;
  box(tw, "Far", {0, 0, 8});
  box(tw, "Near", {0, 0, 4});
  box(tw, "Volume", {0, 0, 2}, Vec3(1.0f), true);

  auto hit = physics(tw).raycast(kAlongZ, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object->name(), "Near");
  // The box's centre at 4 minus its half size of 0.5; the normal points back towards the ray's
  // origin.
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 3.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(physics(tw).raycast(kAlongZ, 3.4f));  // out of reach

  // Asked for triggers, the volume still sits on the Ignore Raycast layer for the default mask...
  EXPECT_EQ(physics(tw).raycast(kAlongZ, 20.0f, kDefaultRaycastMask, true)->game_object->name(), "Near");
  // ...but not for a mask that takes that layer in.
  EXPECT_EQ(physics(tw).raycast(kAlongZ, 20.0f, kAllLayers, true)->game_object->name(), "Volume");

  // Results come nearest first, not in creation order: "Far" was created before "Near". The
  // trigger is left out here as well.
  auto all = physics(tw).raycast_all(kAlongZ, 20.0f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].game_object->name(), "Near");
  EXPECT_EQ(all[1].game_object->name(), "Far");
}

// A collider outside the mask does not block the ray: with only layer 0 selected, it passes
// through "Near" on layer 8 and reaches "Far". The last mask removes both layers, so nothing is
// hit.
TEST(PhysicsRaycast, MaskSelectsLayers) {
  testing_support::TestWorld tw;
  box(tw, "Near", {0, 0, 3}).set_layer(8);
  box(tw, "Far", {0, 0, 6});  // Default layer
  struct Case {
    uint32_t mask;
    const char* expected;
  } cases[] = {
      {kDefaultRaycastMask, "Near"},
      {layer_bit(0), "Far"},
      {layer_bit(8), "Near"},
      {~layer_bit(8) & ~layer_bit(0), nullptr},
  };
  for (const Case& c : cases) {
    auto hit = physics(tw).raycast(kAlongZ, 20.0f, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit) << c.mask;
    } else {
      ASSERT_TRUE(hit) << c.mask;
      EXPECT_EQ(hit->game_object->name(), c.expected) << c.mask;
    }
  }
}

TEST(PhysicsRaycast, RayFromInsideAColliderIgnoresIt) {
  testing_support::TestWorld tw;
  GameObject& player = tw.create("Player");
  player.add_component<CharacterController>();
  box(tw, "Wall", {0, 0.5f, 3});
  // The ray starts within the controller's capsule, which is centred on the player at the origin.
  auto hit = physics(tw).raycast(Ray{Vec3(0, 0.5f, 0), Vec3(0, 0, 1)}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object->name(), "Wall");
  // From outside, the controller's capsule is solid.
  hit = physics(tw).raycast(Ray{Vec3(0, 0.5f, -3), Vec3(0, 0, 1)}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object->name(), "Player");
  // The ray starts 3 in front of the capsule's axis and meets its side one radius earlier: 3 - 0.5
  // = 2.5.
  EXPECT_NEAR(hit->distance, 2.5f, 1e-2f);
}

// Whichever way a collider goes, ray, overlap and collider count must agree that it is gone.
// Deactivating or disabling takes effect without a step, while destruction is completed at the end
// of the frame, so only those two cases step before the checks.
TEST(PhysicsRaycast, ColliderLeavesEveryQueryAtOnce) {
  enum class How { DeactivateObject, DeactivateParent, DisableCollider, DestroyCollider, DestroyObject };
  for (How how : {How::DeactivateObject, How::DeactivateParent, How::DisableCollider, How::DestroyCollider,
                  How::DestroyObject}) {
    SCOPED_TRACE(static_cast<int>(how));
    testing_support::TestWorld tw;
    GameObject& parent = tw.create("Parent");
    GameObject& near = box(tw, "Near", {0, 0, 3});
    near.transform().set_parent(&parent);
    box(tw, "Far", {0, 0, 6});
    tw.step();
    // Proves the collider was being hit before it is removed; otherwise the checks below could
    // pass for the wrong reason.
    ASSERT_EQ(physics(tw).raycast(kAlongZ, 20.0f)->game_object->name(), "Near");
    switch (how) {
      case How::DeactivateObject: near.set_active(false); break;
      case How::DeactivateParent: parent.set_active(false); break;
      case How::DisableCollider: near.get_component<BoxCollider>()->set_enabled(false); break;
      case How::DestroyCollider: destroy(*near.get_component<BoxCollider>()); tw.step(); break;
      case How::DestroyObject: destroy(near); tw.step(); break;
    }
    EXPECT_EQ(physics(tw).raycast(kAlongZ, 20.0f)->game_object->name(), "Far");
    // The sphere sits where "Near" was and reaches only to z = 3.6, short of the face of "Far" at
    // 5.5, so it must find nothing.
    EXPECT_EQ(physics(tw).overlap_sphere({0, 0, 3}, 0.6f).size(), 0u);
    EXPECT_EQ(physics(tw).collider_count(), 1);
    if (how == How::DeactivateObject) {
      // Reactivating must restore the collider just as promptly, again without a step.
      near.set_active(true);
      EXPECT_EQ(physics(tw).raycast(kAlongZ, 20.0f)->game_object->name(), "Near");
    }
  }
}

TEST(PhysicsRaycast, CollidersFollowTheirTransformAndScale) {
  testing_support::TestWorld tw;
  GameObject& b = box(tw, "Box", {0, 0, 3});
  b.transform().set_position({5, 0, 3});
  // The box now spans x = 4.5 to 5.5, clear of the ray at x = 0.
  EXPECT_FALSE(physics(tw).raycast(kAlongZ, 20.0f));
  b.transform().set_local_scale({20, 1, 1});  // 20 wide: reaches x = 0 again
  auto hit = physics(tw).raycast(kAlongZ, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  b.transform().set_local_scale({20, 1, 4});
  // Four deep around z = 3, the box spans z = 1 to 5, so both the hit and the collider's bounds
  // start at 1.
  EXPECT_NEAR(physics(tw).raycast(kAlongZ, 20.0f)->distance, 1.0f, 1e-3f);
  EXPECT_NEAR(b.get_component<BoxCollider>()->bounds().min.z, 1.0f, 1e-4f);
}

// Covers a direction of zero length, NaN in the origin or direction, and a reach that is zero,
// negative or NaN. Such a query must return an empty result and log an error, even though a box
// stands in the ray's path.
TEST(PhysicsRaycast, BadInputLogsOneErrorAndHitsNothing) {
  testing_support::TestWorld tw;
  box(tw, "Box", {0, 0, 3});
  struct Case {
    Ray ray;
    float distance;
  } cases[] = {
      {{Vec3(0), Vec3(0)}, 10.0f},
      {{Vec3(kNaN, 0, 0), Vec3(0, 0, 1)}, 10.0f},
      {{Vec3(0), Vec3(0, kNaN, 1)}, 10.0f},
      {kAlongZ, 0.0f},
      {kAlongZ, -1.0f},
      {kAlongZ, kNaN},
  };
  for (const Case& c : cases) {
    tw.log().clear();
    EXPECT_FALSE(physics(tw).raycast(c.ray, c.distance));
    EXPECT_TRUE(physics(tw).raycast_all(c.ray, c.distance).empty());
    // One error from each of the two calls above; the log is cleared for every case so that counts
    // do not add up.
    EXPECT_EQ(tw.log().errors(), 2);
  }
  tw.log().clear();
  EXPECT_TRUE(physics(tw).overlap_sphere(Vec3(kNaN), 1.0f).empty());
  EXPECT_TRUE(physics(tw).overlap_sphere(Vec3(0), -1.0f).empty());
  EXPECT_EQ(tw.log().errors(), 2);
  // An infinite reach is cut to the longest query, not refused.
  EXPECT_TRUE(physics(tw).raycast(kAlongZ, std::numeric_limits<float>::infinity()));
}

// A NaN position must neither disturb queries for other colliders nor flood the log.
TEST(PhysicsRaycast, ColliderWithNonFinitePositionIsLeftOutUntilFixed) {
  testing_support::TestWorld tw;
  GameObject& bad = box(tw, "Bad", {0, 0, 3});
  box(tw, "Good", {0, 0, 6});
  tw.log().clear();
  bad.transform().set_position({kNaN, 0, 3});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(physics(tw).raycast(kAlongZ, 20.0f)->game_object->name(), "Good");
    tw.step();
  }
  // Three queries and three steps with the position still bad produce a single error, not one each
  // time.
  EXPECT_EQ(tw.log().errors(), 1);
  bad.transform().set_position({0, 0, 3});
  // A finite position brings the collider back at the next query, with no step needed.
  EXPECT_EQ(physics(tw).raycast(kAlongZ, 20.0f)->game_object->name(), "Bad");
}

TEST(PhysicsOverlap, SphereFindsExactShapesWithinTheMask) {
  testing_support::TestWorld tw;
  box(tw, "Touching", {1.4f, 0, 0});  // face at x = 0.9, inside a sphere of radius 1
  // Turned 45°: its bounds reach (0.49, 0.49) inside the sphere, its nearest edge is 1.2 away.
  GameObject& corner = box(tw, "Corner", {1.2f, 1.2f, 0});
  corner.transform().set_euler_angles({0, 0, 45});
  ball(tw, "Ball", {0, -1.4f, 0});
  box(tw, "Volume", {0, 0, 1.4f}, Vec3(1.0f), true);
  box(tw, "Other", {-1.2f, 0, 0}).set_layer(9);

  // Keeps the order of the results, so the comparisons below also check that colliders come in the
  // order they were created.
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->game_object().name());
    return out;
  };
  using V = std::vector<std::string>;
  // By default an overlap takes in triggers and other layers, unlike a raycast: "Volume" and
  // "Other" are both found. "Corner" is missing because the shape itself is tested, not its
  // bounds.
  EXPECT_EQ(names(physics(tw).overlap_sphere(Vec3(0), 1.0f)), (V{"Touching", "Ball", "Volume", "Other"}));
  EXPECT_EQ(names(physics(tw).overlap_sphere(Vec3(0), 1.0f, kAllLayers, false)), (V{"Touching", "Ball", "Other"}));
  EXPECT_EQ(names(physics(tw).overlap_sphere(Vec3(0), 1.0f, layer_bit(9))), (V{"Other"}));
}

TEST(PhysicsSphereCast, SweepsTheSphereToTheFirstCollider) {
  testing_support::TestWorld tw;
  box(tw, "Side", {0.9f, 0, 3});  // off the ray's line, but in the sphere's path
  box(tw, "Ahead", {0, 0, 6});
  // The near side of "Side" is at x = 0.9 - 0.5 = 0.4, inside the sphere's radius of 0.5.
  auto hit = physics(tw).sphere_cast(kAlongZ, 0.5f, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object->name(), "Side");
  // A thin ray passes "Side" and, with a reach of 5, stops short of "Ahead", whose face is at 5.5.
  // Only the sphere's width explains the hit above.
  EXPECT_FALSE(physics(tw).raycast(kAlongZ, 5.0f));
}

// The reach is inclusive for rays against boxes and triangles and for swept spheres. Several
// lengths are tried because float rounding differs with size, and an end point lost to rounding
// would turn a hit into a miss.
TEST(PhysicsQueryReach, HitAtExactlyTheMaximumDistanceCounts) {
  constexpr float kRadius = 0.25f;
  for (float length : {0.5f, 2.0f, 4.0f, 100.0f}) {
    SCOPED_TRACE(length);
    testing_support::TestWorld tw;
    // Boxes with their near face at exactly `length` along +z: one hit by the ray, one beside it
    // for the sphere, a wall of triangles below them for a third ray.
    box(tw, "Face", {0, 0, length + 0.5f});
    box(tw, "SweepFace", {3, 0, length + 0.5f});
    GameObject& wall = tw.create("Wall");
    wall.transform().set_position({-3, 0, length});
    // Two triangles form a 2 by 2 square. The ray below meets its centre, which lies on the
    // diagonal both triangles share, so a hit there must not slip between them.
    wall.add_component<MeshCollider>().set_mesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});

    auto hit = physics(tw).raycast(kAlongZ, length);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), "Face");
    EXPECT_FLOAT_EQ(hit->distance, length);
    EXPECT_EQ(physics(tw).raycast_all(kAlongZ, length).size(), 1u);
    // The next float below the length is already too short, so the ray's limit is exact and not
    // padded by a tolerance.
    EXPECT_FALSE(physics(tw).raycast(kAlongZ, std::nextafter(length, 0.0f)));

    auto mesh = physics(tw).raycast(Ray{Vec3(-3, 0, 0), Vec3(0, 0, 1)}, length);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->game_object->name(), "Wall");
    // The tolerance grows with the length, as float error does: 0.001 at 100, but 0.000005 at 0.5.
    EXPECT_NEAR(mesh->distance, length, 1e-5f * length);

    // The sphere touches the face once its centre has gone `length - kRadius`.
    const Ray beside{Vec3(3, 0, 0), Vec3(0, 0, 1)};
    auto swept = physics(tw).sphere_cast(beside, kRadius, length - kRadius);
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept->game_object->name(), "SweepFace");
    // The sweep may report slightly less than the contact distance, but not more than the reach it
    // was given.
    EXPECT_LE(swept->distance, length - kRadius);
    EXPECT_NEAR(swept->distance, length - kRadius, 1e-4f);
    EXPECT_FALSE(physics(tw).sphere_cast(beside, kRadius, length - kRadius - 0.01f));
  }
}

TEST(PhysicsQueryReach, CollidersAtTheSameDistanceAreOrderedByWhenTheyJoined) {
  // Two boxes share their near face at z = 2.5: the one that joined the world first wins every
  // query, with a reach past the face or ending on it, whichever of the two is the larger (and so
  // wherever the broadphase puts them).
  for (bool firstIsLarger : {false, true}) {
    for (float reach : {20.0f, 2.5f}) {
      SCOPED_TRACE(testing::Message() << "reach " << reach << (firstIsLarger ? ", first larger" : ""));
      testing_support::TestWorld tw;
      // Both sizes are 1 deep in z, which keeps the near faces level while width and height
      // differ.
      const Vec3 small(1.0f), large(3.0f, 3.0f, 1.0f);
      box(tw, "First", {0, 0, 3}, firstIsLarger ? large : small);
      box(tw, "Second", {0, 0, 3}, firstIsLarger ? small : large);
      auto hit = physics(tw).raycast(kAlongZ, reach);
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->game_object->name(), "First");
      auto all = physics(tw).raycast_all(kAlongZ, reach);
      ASSERT_EQ(all.size(), 2u);
      EXPECT_EQ(all[0].game_object->name(), "First");
      EXPECT_EQ(all[1].game_object->name(), "Second");
      // The sphere's front is 0.25 ahead of its centre, so the centre's reach is cut by that much:
      // for a reach of 2.5 it travels 2.25 and just touches the shared face.
      auto swept = physics(tw).sphere_cast(kAlongZ, 0.25f, reach - 0.25f);
      ASSERT_TRUE(swept);
      EXPECT_EQ(swept->game_object->name(), "First");
    }
  }
}
