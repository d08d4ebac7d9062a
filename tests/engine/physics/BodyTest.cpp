/*
 * Drops, pushes and slides rigid bodies in a stepped world and compares their motion with values
 * worked out by hand. Objects get their collider from box() or ball() and become moving bodies
 * once a RigidBody is added; without one they are static. A step is 0.02 s, and forces, moved
 * transforms and contacts take effect as the world steps, so tests set something up, step, then
 * read velocities, transforms or the ContactLog. Ray and overlap queries check that the colliders
 * are where the bodies are.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {
// One metre thick with its centre at -0.5, so the top is at y = 0 and a unit crate rests with its
// centre at 0.5.
GameObject& floor_box(testing_support::TestWorld& tw) { return box(tw, "Floor", {0, -0.5f, 0}, {40, 1, 40}); }
}  // namespace

TEST(PhysicsBody, DynamicBodyFallsLandsAndWritesItsTransform) {
  StepWorld tw;
  floor_box(tw);
  GameObject& crate = box(tw, "Crate", {0, 3, 0});
  auto& rb = crate.add_component<RigidBody>();
  tw.step(10);
  EXPECT_LT(crate.transform().position().y, 3.0f);
  // Ten steps are 0.2 s of falling, about -1.96 m/s.
  EXPECT_LT(rb.velocity().y, -1.0f);
  // The 2.5 m fall takes about 0.7 s; the rest of the 3 s gives the body time to come to rest and
  // fall asleep.
  tw.step(150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(rb.is_sleeping());
  // The body's collider is where the body is.
  auto hit = physics(tw).raycast(Ray{{0, 5, 0}, {0, -1, 0}}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object, &crate);
  EXPECT_EQ(hit->rigidbody, &rb);
  EXPECT_EQ(crate.get_component<BoxCollider>()->attached_rigidbody(), &rb);
}

TEST(PhysicsBody, KinematicBodyFollowsItsTransformAndFallsWhenReleased) {
  StepWorld tw;
  floor_box(tw);
  GameObject& lock = box(tw, "Lock", {0, 4, 0}, Vec3(0.4f));
  auto& rb = lock.add_component<RigidBody>();
  rb.set_is_kinematic(true);
  tw.step(20);
  EXPECT_FLOAT_EQ(lock.transform().position().y, 4.0f);
  lock.transform().set_position({1, 3, 0});
  // The step carries the new transform over to the body; the ray then has to find the box at x =
  // 1.
  tw.step();
  auto hit = physics(tw).raycast(Ray{{1, 5, 0}, {0, -1, 0}}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object, &lock);
  rb.add_force({0, 1000, 0}, ForceMode::Impulse);  // kinematic bodies take no forces
  tw.step();
  EXPECT_FLOAT_EQ(lock.transform().position().y, 3.0f);

  rb.set_is_kinematic(false);
  tw.step(10);
  // 0.2 s of free fall is about 0.2 m, from 3 down to 2.8.
  EXPECT_LT(lock.transform().position().y, 2.9f);
  tw.step(100);
  EXPECT_NEAR(lock.transform().position().y, 0.2f, 0.05f);
}

TEST(PhysicsBody, ForceModes) {
  struct Case {
    ForceMode mode;
    Vec3 value;
    float expected_vx;  // after one fixed step (0.02 s), mass 2
  } cases[] = {
      {ForceMode::VelocityChange, {10, 0, 0}, 10.0f},
      {ForceMode::Impulse, {10, 0, 0}, 5.0f},
      {ForceMode::Force, {100, 0, 0}, 1.0f},
      {ForceMode::Acceleration, {50, 0, 0}, 1.0f},
  };
  // With mass 2 and a step of 0.02 s: a velocity change of 10 gives 10, an impulse of 10 gives 10
  // / 2 = 5, a force of 100 gives 100 / 2 x 0.02 = 1, and an acceleration of 50 gives 50 x 0.02 =
  // 1 whatever the mass.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    StepWorld tw;
    GameObject& o = ball(tw, "Ball", Vec3(0));
    auto& rb = o.add_component<RigidBody>();
    rb.set_mass(2.0f);
    rb.set_use_gravity(false);
    rb.add_force(c.value, c.mode);
    tw.step();
    EXPECT_NEAR(rb.velocity().x, c.expected_vx, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-5f);
    tw.step();  // forces last one step; impulses once
    EXPECT_NEAR(rb.velocity().x, c.expected_vx, 1e-3f);
  }
}

TEST(PhysicsBody, ExplosionPushesAwayAndUpWithFalloff) {
  struct Case {
    Vec3 position;
    float upward;
    bool pushed;
  } cases[] = {
      {{3, 0, 0}, 0.0f, true},    // beside the centre: straight away
      {{3, 0, 0}, 2.0f, true},    // with an upward modifier: away and up
      {{0, 0, -6}, 0.0f, true},   // farther: weaker
      {{12, 0, 0}, 0.0f, false},  // beyond the radius
  };
  // Set by the first row and read by the third, so the order of the rows matters.
  float speed_at_3 = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position.x + c.position.z + c.upward);
    StepWorld tw;
    GameObject& o = ball(tw, "Ball", c.position, 0.5f);
    auto& rb = o.add_component<RigidBody>();
    rb.set_use_gravity(false);
    // The explosion reaches just the bodies the overlap finds. The ball at 12 has its near side at
    // 11.5, outside the 10 m sphere, so it gets no impulse and, without gravity, keeps a velocity
    // of exactly zero.
    for (Collider* hit : physics(tw).overlap_sphere(Vec3(0), 10.0f))
      if (RigidBody* body = hit->attached_rigidbody()) body->add_explosion_force(20.0f, Vec3(0), 10.0f, c.upward, ForceMode::Impulse);
    tw.step();
    Vec3 v = rb.velocity();
    if (!c.pushed) {
      EXPECT_EQ(v, Vec3(0.0f));
      continue;
    }
    Vec3 away = glm::normalize(c.position);
    EXPECT_GT(glm::dot(v, away), 0.5f);
    if (c.upward > 0.0f) {
      EXPECT_GT(v.y, 0.5f);
    } else {
      EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    }
    float speed = glm::length(v);
    if (c.position.x == 3 && c.upward == 0.0f) {
      // Impulse 20 × (1 − 2.5/10) on 1 kg.
      EXPECT_NEAR(speed, 15.0f, 0.05f);
      speed_at_3 = speed;
    }
    if (c.position.z == -6) {
      // By the same rule the ball at distance 6 gets 20 x (1 - 5.5/10) = 9.
      EXPECT_LT(speed, speed_at_3);
    }
  }
}

TEST(PhysicsBody, CollisionEnterOnBothSidesOncePerContact) {
  StepWorld tw;
  GameObject& floor = floor_box(tw);
  auto& floor_log = floor.add_component<ContactLog>();
  GameObject& rock = ball(tw, "Rock", {0, 2, 0});
  auto& rb = rock.add_component<RigidBody>();
  auto& rock_log = rock.add_component<ContactLog>();
  ASSERT_TRUE(tw.step_until([&] { return rock_log.count("collide Floor") > 0; }, 200));
  // Both sides must have been told by the time the rock has its own event.
  EXPECT_EQ(floor_log.count("collide Rock"), 1);
  ASSERT_EQ(rock_log.collisions.size(), 1u);
  // Read this before stepping on, as later contacts add to the list it refers into.
  const Collision& c = rock_log.collisions[0];
  EXPECT_EQ(c.rigidbody, nullptr);  // the floor is static
  EXPECT_GT(c.relative_velocity.y, 4.0f);  // fell about 1.5 m: the floor comes up at ~5 m/s
  // The normal points toward the object that receives the event: up for the rock, down for the
  // floor.
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
  EXPECT_EQ(floor_log.collisions[0].rigidbody, &rb);
  EXPECT_NEAR(floor_log.collisions[0].normal.y, -1.0f, 1e-3f);
  tw.step(60);  // resting contact: no new enter
  EXPECT_EQ(rock_log.count("collide Floor"), 1);
  // Lifted off and dropped again: a new contact.
  rock.transform().set_position({0, 2, 0});
  // The contact has to end when the rock is moved away, or the second landing would not count as a
  // new one.
  ASSERT_TRUE(tw.step_until([&] { return rock_log.count("collide Floor") == 2; }, 200));
}

TEST(PhysicsBody, ChildCollidersJoinTheBody) {
  StepWorld tw;
  floor_box(tw);
  GameObject& cart = tw.create("Cart");
  cart.transform().set_position({0, 3, 0});
  GameObject& wheel = ball(tw, "Wheel", {0, 2.5f, 0}, 0.5f);
  // Parenting keeps the wheel where it is in the world, 0.5 below the cart. That is why the cart
  // comes to rest at 1.0 when the wheel, of radius 0.5, lies on the floor.
  wheel.transform().set_parent(&cart);
  auto& rb = cart.add_component<RigidBody>();
  // The cart stands on a single ball; if it could turn, it might roll over and its height would no
  // longer be 1.0.
  rb.set_freeze_rotation(true);
  tw.step(150);
  EXPECT_EQ(wheel.get_component<SphereCollider>()->attached_rigidbody(), &rb);
  EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.05f);
  rb.set_enabled(false);  // without the body the wheel is static where it was left
  // The collider lets go of the body at once, without a step.
  EXPECT_EQ(wheel.get_component<SphereCollider>()->attached_rigidbody(), nullptr);
  EXPECT_EQ(physics(tw).raycast(Ray{{0, 5, 0}, {0, -1, 0}}, 10.0f)->game_object, &wheel);
}

TEST(PhysicsBody, MeshColliderIsStaticGeometry) {
  StepWorld tw;
  GameObject& ground = tw.create("Ground");
  ground.transform().set_local_scale({10, 1, 10});  // a 20 × 20 quad at y = 0
  auto& mesh = ground.add_component<MeshCollider>();
  // Two triangles share the diagonal between vertices 0 and 2. The ray at (7, -7) meets the first
  // of them, and the rock comes down on the shared diagonal.
  mesh.set_mesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
  auto hit = physics(tw).raycast(Ray{{7, 3, -7}, {0, -1, 0}}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
  EXPECT_NEAR(std::abs(hit->normal.y), 1.0f, 1e-3f);
  GameObject& rock = ball(tw, "Rock", {0, 2, 0});
  rock.add_component<RigidBody>();
  tw.step(150);
  EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.05f);

  tw.log().clear();
  mesh.set_mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});  // index out of range
  EXPECT_EQ(tw.log().errors(), 1);
  // A refused mesh does not leave the old one standing: the collider is empty, and the ray that
  // hit before now misses.
  EXPECT_EQ(mesh.triangle_count(), 0);
  EXPECT_FALSE(physics(tw).raycast(Ray{{7, 3, -7}, {0, -1, 0}}, 10.0f));
}

// A contact uses the product of both colliders' friction: a crate given 4 m/s along a floor
// slows by product × g, unless either side has none. Set before or while in the simulation; a
// body of several colliders uses their lowest.
TEST(PhysicsBody, FrictionOfBothCollidersSlowsASlidingBody) {
  struct Row {
    const char* name;
    float crate, floor;
    bool set_while_sliding;
    float second_collider;  // < 0: none
  };
  const Row rows[] = {
      {"defaults", 0.5f, 0.5f, false, -1.0f},
      {"frictionless crate", 0.0f, 0.5f, false, -1.0f},
      {"frictionless floor, changed while sliding", 0.5f, 0.0f, true, -1.0f},
      {"crate changed while sliding", 0.0f, 0.5f, true, -1.0f},
      {"rough on both sides", 1.0f, 1.0f, false, -1.0f},
      {"second collider without friction", 0.5f, 0.5f, false, 0.0f},
      {"negative is none", -2.0f, 0.5f, false, -1.0f},
  };
  const float kV = 4.0f, kT = 0.5f;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    StepWorld tw;
    GameObject& floor = floor_box(tw);
    GameObject& crate = box(tw, "Crate", {0, 0.5f, 0});
    if (r.second_collider >= 0.0f) {
      // The part lies inside the crate and reaches down to y = 0.1, so it does not touch the
      // floor; its friction counts because the body takes the lowest of its colliders.
      GameObject& part = box(tw, "Part", {0, 0.5f, 0}, Vec3(0.8f));
      part.get_component<BoxCollider>()->set_friction(r.second_collider);
      part.transform().set_parent(&crate);
    }
    auto& rb = crate.add_component<RigidBody>();
    rb.set_freeze_rotation(true);
    auto set = [&] {
      crate.get_component<BoxCollider>()->set_friction(r.crate);
      floor.get_component<BoxCollider>()->set_friction(r.floor);
    };
    if (!r.set_while_sliding) set();
    // One step at rest lets the crate settle into contact before it is given its speed.
    tw.step();
    rb.set_velocity({kV, 0, 0});
    if (r.set_while_sliding) set();
    tw.step(static_cast<int>(kT / 0.02f));
    float mu = std::max(r.crate, 0.0f) * r.floor;
    if (r.second_collider >= 0.0f) mu = std::min(r.crate, r.second_collider) * r.floor;
    // The defaults give 4 - 0.25 x 9.81 x 0.5 = 2.77 m/s. Rough on both sides would come to -0.9,
    // but friction stops a body and does not reverse it, hence the floor at zero.
    float want = std::max(0.0f, kV - mu * 9.81f * kT);
    EXPECT_NEAR(rb.velocity().x, want, 0.15f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  }
  StepWorld tw;
  GameObject& crate = box(tw, "Crate", {0, 0.5f, 0});
  auto* c = crate.get_component<BoxCollider>();
  c->set_friction(std::numeric_limits<float>::quiet_NaN());
  // A NaN is refused with an error and the default of 0.5 stays.
  EXPECT_EQ(c->friction(), 0.5f);
  EXPECT_EQ(tw.log().errors(), 1);
}

// Bullet's default friction holds a body pressed against a rough wall; with none on the body it
// slides down at the free-fall rate.
TEST(PhysicsBody, FrictionlessBodyDoesNotStickToWalls) {
  for (float friction : {0.5f, 0.0f}) {
    SCOPED_TRACE(friction);
    StepWorld tw;
    GameObject& wall = box(tw, "Wall", {1.0f, 5, 0}, {1, 10, 10});
    wall.get_component<BoxCollider>()->set_friction(1.0f);
    GameObject& body = tw.create("Body");
    // The wall's near face is at x = 0.5, so a capsule of radius 0.5 at x = 0 starts out just
    // touching it.
    body.transform().set_position({0.0f, 5, 0});
    auto& capsule = body.add_component<CapsuleCollider>();
    capsule.set_radius(0.5f);
    capsule.set_friction(friction);
    auto& rb = body.add_component<RigidBody>();
    rb.set_freeze_rotation(true);
    for (int i = 0; i < 25; ++i) {
      // A force lasts one step, so it is applied again before each of the 25.
      rb.add_force({30.0f, 0, 0});  // pressed into the wall (mass 1): up to 15 N of friction at 0.5
      tw.step();
    }
    if (friction > 0.0f) {
      // The 15 N available exceed the weight of 9.81 N, so the body hangs almost still.
      EXPECT_GT(rb.velocity().y, -0.3f);
    } else {
      // Nothing holds it for 0.5 s, so it reaches the free-fall speed of about 4.9 m/s.
      EXPECT_NEAR(rb.velocity().y, -9.81f * 0.5f, 0.1f);
    }
  }
}
