/*
 * Checks the geometry of transforms: building a rotation from a direction and an up hint, aiming
 * an object at a point, swinging it around a point, and reading world placement through a chain of
 * parents. Most tests run a table of named rows, with a fresh world for each row where objects are
 * needed, and compare vectors through Near(), which allows for float rounding. Input with no
 * usable direction, axis or angle is covered too, and must give a defined result or leave the
 * object as it was. The last test works out its expected values from the local placements, so it
 * also holds for rows that change the parent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  // A NaN in b fails as well, because a comparison with NaN is false.
  if (is_finite(a) && distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// Forward is met exactly and up only as far as it can be: the hint loses its part along forward
// and is then normalised. For the row pitched down 45, forward becomes (0, -h, h), the hint (0, 1,
// 0) loses its part along that and leaves (0, 0.5, 0.5), which normalises to (0, h, h).
TEST(Transform, LookRotationPointsForwardAndKeepsUpOnTheHintsSide) {
  struct Row {
    const char* name;
    Vec3 forward, up;
    Vec3 want_forward, want_up;
  };
  // About 0.7071, each component of a unit vector halfway between two axes.
  const float h = std::sqrt(0.5f);
  const Row rows[] = {
      {"identity", {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
      {"yaw right, not unit", {3, 0, 0}, {0, 2, 0}, {1, 0, 0}, {0, 1, 0}},
      {"pitched down 45", {0, -1, 1}, {0, 1, 0}, {0, -h, h}, {0, h, h}},
      {"up hint not square to forward", {0, 0, -1}, {0, 1, 1}, {0, 0, -1}, {0, 1, 0}},
      {"lying on the side", {0, -1, 0}, {1, 0, 0}, {0, -1, 0}, {1, 0, 0}},
      // Degenerate hints fall back to world forward, or world up when forward lies along it.
      {"up parallel to forward", {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}},
      {"up opposite to forward", {0, -2, 0}, {0, 3, 0}, {0, -1, 0}, {0, 0, 1}},
      {"zero up", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
      {"up and forward along z", {0, 0, 1}, {0, 0, 5}, {0, 0, 1}, {0, 1, 0}},
      {"non-finite up", {1, 0, 0}, {kNaN, 0, 0}, {1, 0, 0}, {0, 0, 1}},
      // No direction at all: the identity.
      {"zero forward", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
      {"non-finite forward", {kNaN, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Quat q = quat_look_rotation(r.forward, r.up);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * kForward, r.want_forward));
    EXPECT_TRUE(Near(q * kUp, r.want_up));
    // Right must be up x forward, as (0, 1, 0) x (0, 0, 1) = (1, 0, 0). A mirrored set of axes
    // could pass the two checks above but not this one.
    EXPECT_TRUE(Near(q * kRight, glm::cross(r.want_up, r.want_forward)));  // a proper rotation
  }
  // q and -q are the same rotation, so the dot product may be 1 or -1 and the inner abs accepts
  // both. A yaw of 90 degrees takes +z to +x, the direction asked for here.
  EXPECT_LT(std::abs(std::abs(glm::dot(quat_look_rotation({1, 0, 0}), quat_from_euler({0, 90, 0}))) - 1.0f), 1e-6f);
}

// The parent is moved and yawed so that local and world rotation differ. If look_at stored its
// world result as the local rotation, the parent's yaw would be applied on top and the checks on
// forward would fail.
TEST(Transform, LookAtTurnsTheWorldRotationUnderAParent) {
  TestWorld tw;
  GameObject& parent = tw.create("parent");
  parent.transform().set_position({0, 0, 5});
  parent.transform().set_rotation(quat_from_euler({0, 90, 0}));
  GameObject& eye = tw.create("eye", &parent);
  eye.transform().set_local_position({0, 1, 0});  // world (0, 1, 5)
  // The target minus the eye is (4, 0, 0). The parent already faces +x, so the eye's local
  // rotation has to come out as no turn at all.
  eye.transform().look_at({4, 1, 5});
  EXPECT_TRUE(Near(eye.transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(eye.transform().up(), {0, 1, 0}));
  // The direction is (4, -4, 0). With z as the hint, right is (0, 0, 1) x (1, -1, 0) = (1, 1, 0)
  // before normalising.
  eye.transform().look_at({4, -3, 5}, {0, 0, 1});
  EXPECT_TRUE(Near(eye.transform().forward(), glm::normalize(Vec3(1, -1, 0))));
  EXPECT_TRUE(Near(eye.transform().right(), glm::normalize(Vec3(1, 1, 0))));  // right = hint x forward
  Quat before = eye.transform().rotation();
  eye.transform().look_at(eye.transform().position());  // nothing to look at
  // Compared exactly: looking at its own position must keep the present rotation, not fall back to
  // the identity as quat_look_rotation does for a zero forward.
  EXPECT_EQ(eye.transform().rotation(), before);
  eye.transform().look_at({0, 100, 5});  // straight up, along the default hint
  EXPECT_TRUE(Near(eye.transform().forward(), {0, 1, 0}));
  // Here the default hint lies along forward, so the check asks just that up has no NaN or
  // infinity.
  EXPECT_TRUE(is_finite(eye.transform().up()));
}

// For the first row the offset from the point is (1, 0, 0). A quarter turn about up takes +x to
// -z, giving (0, 0, -1), and adding the point back gives (1, 0, -1). The object's own forward
// turns by the same angle, from +z to +x.
TEST(Transform, RotateAroundSwingsPositionAndTurnsRotation) {
  struct Row {
    const char* name;
    Vec3 start, point, axis;
    float degrees;
    Vec3 want_position, want_forward;
  };
  const Row rows[] = {
      {"quarter turn about up", {2, 0, 0}, {1, 0, 0}, {0, 1, 0}, 90.0f, {1, 0, -1}, {1, 0, 0}},
      {"axis not unit, negative angle", {0, 0, 3}, {0, 0, 0}, {0, 5, 0}, -90.0f, {-3, 0, 0}, {-1, 0, 0}},
      {"about x through a raised point", {0, 1, 1}, {0, 1, 0}, {1, 0, 0}, 90.0f, {0, 0, 0}, {0, -1, 0}},
      {"full turn", {2, 3, 4}, {-1, 0, 7}, {1, 1, 0}, 360.0f, {2, 3, 4}, {0, 0, 1}},
      {"point at the object turns it in place", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}, 180.0f, {1, 2, 3}, {0, 0, -1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TestWorld tw;
    GameObject& parent = tw.create("parent");
    // With the parent off the origin, an orbit worked out in local coordinates would end in the
    // wrong place.
    parent.transform().set_position({10, 0, 0});  // world placement is what turns
    GameObject& o = tw.create("camera", &parent);
    o.transform().set_position(r.start);
    // Taken before the turn, since a rotation about an axis through the point must keep this
    // distance.
    float radius = distance(r.start, r.point);
    o.transform().rotate_around(r.point, r.axis, r.degrees);
    EXPECT_TRUE(Near(o.transform().position(), r.want_position));
    EXPECT_TRUE(Near(o.transform().forward(), r.want_forward));
    EXPECT_NEAR(distance(o.transform().position(), r.point), radius, 1e-4f);
  }
  // Many small steps add up to the same turn: 90 steps of 1 degree.
  TestWorld tw;
  GameObject& o = tw.create("camera");
  o.transform().set_position({0, 1.5f, -4});
  // Rounding adds up over the 90 calls, hence the wider tolerance of 1e-3 below. The height of 1.5
  // stays because the axis is up.
  for (int i = 0; i < 90; ++i) o.transform().rotate_around({0, 0, 0}, kUp, 1.0f);
  EXPECT_TRUE(Near(o.transform().position(), {-4, 1.5f, 0}, 1e-3f));
  EXPECT_TRUE(Near(o.transform().forward(), {1, 0, 0}, 1e-3f));
}

TEST(Transform, RotateAroundRejectsUnusableInput) {
  TestWorld tw;
  GameObject& o = tw.create("camera");
  o.transform().set_position({1, 0, 0});
  // Each entry spoils one argument and keeps the others usable, so a check that is dropped for the
  // axis, the angle or the point shows up.
  const struct {
    Vec3 point, axis;
    float degrees;
  } bad[] = {{{0, 0, 0}, {0, 0, 0}, 90.0f}, {{0, 0, 0}, {0, kNaN, 0}, 90.0f}, {{0, 0, 0}, {0, 1, 0}, kNaN},
             {{kNaN, 0, 0}, {0, 1, 0}, 90.0f}, {{0, 0, 0}, {0, 1, 0}, std::numeric_limits<float>::infinity()}};
  for (const auto& b : bad) o.transform().rotate_around(b.point, b.axis, b.degrees);
  // Exact comparison, because a refused call must not write anything, not even a rounded copy. The
  // log must hold one message for each of the five calls.
  EXPECT_EQ(o.transform().position(), Vec3(1, 0, 0));
  EXPECT_EQ(o.transform().rotation(), quat_identity());
  EXPECT_EQ(tw.log().count_containing("rotate_around ignored"), 5);
}

// World values are kept between reads: every change anywhere up the chain (or a new parent)
// must show in the next read, exactly as composing the local placements from the root gives.
TEST(Transform, KeptWorldPlacementFollowsEveryChangeUpTheChain) {
  struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(Transform& root, Transform& mid, Transform& leaf, Transform& other);
  };
  const Row rows[] = {
      {"root moves", [](Transform& r, Transform&, Transform&, Transform&) { r.set_position({3, -1, 2}); }},
      {"root turns", [](Transform& r, Transform&, Transform&, Transform&) { r.rotate({0, 35, 10}); }},
      {"root scales", [](Transform& r, Transform&, Transform&, Transform&) { r.set_local_scale({2, 1, 0.5f}); }},
      {"middle moves", [](Transform&, Transform& m, Transform&, Transform&) { m.set_local_position({0, 4, 1}); }},
      {"middle turns", [](Transform&, Transform& m, Transform&, Transform&) { m.set_rotation(quat_from_euler({20, 0, 70})); }},
      {"leaf moves in world", [](Transform&, Transform&, Transform& l, Transform&) { l.set_position({-2, 0, 7}); }},
      {"leaf hung elsewhere", [](Transform&, Transform&, Transform& l, Transform& o) { l.set_parent(&o, false); }},
      {"middle hung elsewhere", [](Transform&, Transform& m, Transform&, Transform& o) { m.set_parent(&o, false); }},
      {"middle to the root of the scene", [](Transform&, Transform& m, Transform&, Transform&) { m.set_parent(static_cast<Transform*>(nullptr), false); }},
  };
  // Walks from the transform up to the root and puts each parent's matrix on the left, which for
  // the leaf gives root * mid * leaf. Within one level a point is scaled first, then rotated, then
  // moved. It reads local values only, so it does not depend on the kept world values under test.
  auto composed = [](const Transform& t) {
    Mat4 m(1.0f);
    for (const Transform* p = &t; p; p = p->parent())
      m = glm::translate(Mat4(1.0f), p->local_position()) * glm::toMat4(p->local_rotation()) *
          glm::scale(Mat4(1.0f), p->local_scale()) * m;
    return m;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestWorld tw;
    GameObject& root = tw.create("root");
    GameObject& mid = tw.create("mid", &root);
    GameObject& leaf = tw.create("leaf", &mid);
    GameObject& other = tw.create("other");
    root.transform().set_position({1, 2, 3});
    root.transform().set_rotation(quat_from_euler({0, 90, 0}));
    mid.transform().set_local_position({0, 1, 0});
    // The uneven scale makes the order of scaling and rotating matter for everything below mid.
    mid.transform().set_local_scale({1, 2, 1});
    leaf.transform().set_local_position({1, 0, 0});
    other.transform().set_position({-5, 0, 0});
    other.transform().set_rotation(quat_from_euler({0, -45, 0}));
    // Read everything once, so that the kept values are made before the change.
    for (GameObject* o : {&root, &mid, &leaf, &other}) {
      (void)o->transform().position();
      (void)o->transform().rotation();
      (void)o->transform().lossy_scale();
    }
    row.change(root.transform(), mid.transform(), leaf.transform(), other.transform());
    // The object other is left out because the rows use it only as a new parent and never change
    // it.
    for (GameObject* o : {&root, &mid, &leaf}) {
      SCOPED_TRACE(o->name());
      const Transform& t = o->transform();
      // Built after the change, so the rows that set a parent are measured against the new chain.
      const Mat4 want = composed(t);
      EXPECT_TRUE(Near(t.position(), Vec3(want[3])));
      EXPECT_TRUE(Near(t.transform_point({0.5f, -1, 2}), Vec3(want * Vec4(0.5f, -1, 2, 1))));
      // Starts from the world position of the local point (2, 3, -1) and must come back to it. The
      // tolerance is wider because the error of the inverse comes on top.
      EXPECT_TRUE(Near(t.inverse_transform_point(Vec3(want * Vec4(2, 3, -1, 1))), {2, 3, -1}, 1e-3f));
      // The w of 0 leaves the translation out, as a direction has no position, and normalising
      // removes the scale.
      EXPECT_TRUE(Near(t.forward(), glm::normalize(Vec3(want * Vec4(kForward, 0)))));
      // The length of each of the first three columns is how far a unit step along that local axis
      // reaches in the world.
      EXPECT_TRUE(Near(t.lossy_scale(), {glm::length(Vec3(want[0])), glm::length(Vec3(want[1])), glm::length(Vec3(want[2]))}));
    }
  }
}
