/*
 * Checks transforms, object and component lookup, handles, the random generator and log capture,
 * mostly by building a small hierarchy and reading it back. Transform tests compare world and
 * local placement with values worked out by hand. Lookup tests change names, tags, activity or
 * components between queries, so that an outdated answer would show. Destruction takes effect at
 * the end of a frame, so those tests step the world before they expect an object to be gone.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// Compares with a tolerance, since turning by 90 degrees in floating point leaves tiny remainders
// where zeros are expected.
void expect_vec(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
struct Marker : Behaviour {};
struct Other : Behaviour {
  int awakened = 0;
  int setting = 0;
  // -1 means that awake has not run. Afterwards this holds the setting as awake found it.
  int seen_at_awake = -1;
  void awake() override {
    ++awakened;
    seen_at_awake = setting;
  }
};
}  // namespace

TEST(Transform, ParentingKeepsOrSetsWorldPlacement) {
  TestWorld tw;
  auto& parent = tw.create("parent");
  parent.transform().set_position({10, 0, 0});
  parent.transform().set_rotation(quat_from_euler({0, 90, 0}));
  auto& a = tw.create("a");
  a.transform().set_position({10, 0, 5});
  // Passing true keeps the world placement and recomputes the local one. The offset from the
  // parent is (0, 0, 5), and with a 90 degree yaw the parent's right points to -Z, so the local
  // position is (-5, 0, 0).
  a.transform().set_parent(&parent, true);
  expect_vec(a.transform().position(), {10, 0, 5});
  expect_vec(a.transform().local_position(), {-5, 0, 0});
  auto& b = tw.create("b");
  b.transform().set_local_position({0, 0, 1});
  // Passing false keeps the local values, so the object moves in the world: the local (0, 0, 1)
  // turns to (1, 0, 0) and is added to the parent's (10, 0, 0).
  b.transform().set_parent(&parent, false);
  expect_vec(b.transform().position(), {11, 0, 0});  // forward of a 90° yaw is +X
  expect_vec(b.transform().forward(), {1, 0, 0});
  parent.transform().set_position({0, 0, 0});
  expect_vec(b.transform().position(), {1, 0, 0});
  EXPECT_EQ(parent.transform().child_count(), 2);
  EXPECT_EQ(&parent.transform().child(1).game_object(), &b);
  // The cast picks the overload, because a bare nullptr would fit both the object and the
  // transform pointer.
  a.transform().set_parent(static_cast<Transform*>(nullptr));
  expect_vec(a.transform().position(), {0, 0, 5});  // world placement kept when unparented
  EXPECT_EQ(parent.transform().child_count(), 1);
}

TEST(Transform, ChildRotationUnderAParentPitchedOrRolled) {
  // Turns by right-hand rules: pitch 90 takes forward (+Z) to -Y, roll 90 takes right (+X) to +Y.
  struct Case {
    const char* name;
    Vec3 parentEuler, childEuler;
    Vec3 forward, up, right, position;  // of the child in the world; the parent stands at (1, 2, 3)
  } cases[] = {
      {"pitched parent, yawed child", {90, 0, 0}, {0, 90, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 1, 3}},
      {"rolled parent, pitched child", {0, 0, 90}, {90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 2, 4}},
      {"pitched parent, plain child", {90, 0, 0}, {0, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    auto& parent = tw.create("parent");
    parent.transform().set_position({1, 2, 3});
    parent.transform().set_euler_angles(c.parentEuler);
    auto& child = tw.create("child", &parent);
    child.transform().set_local_euler_angles(c.childEuler);
    child.transform().set_local_position({0, 0, 1});
    expect_vec(child.transform().forward(), c.forward);
    expect_vec(child.transform().up(), c.up);
    expect_vec(child.transform().right(), c.right);
    expect_vec(child.transform().position(), c.position);

    // Setting the world rotation under the turned parent gives the same local rotation back.
    Quat world = child.transform().rotation();
    // Wiped first, so that the right local rotation can come only from set_rotation.
    child.transform().set_local_rotation(quat_identity());
    child.transform().set_rotation(world);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(child.transform().local_rotation(), quat_from_euler(c.childEuler))), 1.0f, 1e-5f);
    // A grandchild follows both turns.
    auto& grandchild = tw.create("grandchild", &child);
    expect_vec(grandchild.transform().forward(), c.forward);
  }
}

TEST(Transform, EulerRoundTrip) {
  // Compares rotations and not angles, since one rotation has several Euler forms, such as 350 and
  // -10 degrees.
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 45, 0}, Vec3{0, 270, 10}, Vec3{350, 10, 20}}) {
    Vec3 back = euler_from_quat(quat_from_euler(e));
    Quat q1 = quat_from_euler(e), q2 = quat_from_euler(back);
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f);
  }
}

TEST(Objects, FindByNameTagAndTypeSeesActiveOnly) {
  TestWorld tw;
  auto& a = tw.create("door");
  a.set_tag("Door");
  a.add_component<Marker>();
  auto& b = tw.create("door");
  b.set_tag("Door");
  // Two objects share the name, and the one created first is returned until it is deactivated.
  EXPECT_EQ(tw->find("door"), &a);
  EXPECT_EQ(tw->find_objects_with_tag("Door").size(), 2u);
  a.set_active(false);
  EXPECT_EQ(tw->find("door"), &b);
  EXPECT_EQ(tw->find_with_tag("Door"), &b);
  EXPECT_EQ(tw->find_object_of_type<Marker>(), nullptr);
  EXPECT_NE(tw->find_object_of_type<Marker>(true), nullptr);
  // After this the tag "Door" is left on `a` alone, which is inactive, so the search finds
  // nothing.
  b.set_tag("Player");
  EXPECT_EQ(tw->find_with_tag("Door"), nullptr);
  EXPECT_EQ(tw->find_with_tag("Player"), &b);
  b.set_name("player");
  EXPECT_EQ(tw->find("door"), nullptr);
  EXPECT_EQ(tw->find("player"), &b);
}

TEST(Objects, InstantiateFillsSettingsBeforeAwake) {
  TestWorld tw;
  // The function fills in the new object. Instantiation runs it before awake, which is why awake
  // can already read the setting of 7.
  Template t{"Key", [](GameObject& o) {
               o.set_tag("PadlockKey");
               o.add_component<Other>().setting = 7;
             }};
  auto& k = tw->instantiate(t, {1, 2, 3}, quat_from_euler({0, 90, 0}));
  auto* other = k.get_component<Other>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->awakened, 1);
  EXPECT_EQ(other->seen_at_awake, 7);
  expect_vec(k.transform().position(), {1, 2, 3});
  EXPECT_EQ(tw->find_with_tag("PadlockKey"), &k);
}

TEST(Objects, GetComponentInChildrenAndParent) {
  TestWorld tw;
  auto& root = tw.create("root");
  auto& mid = tw.create("mid", &root);
  auto& leaf = tw.create("leaf", &mid);
  auto& m = leaf.add_component<Marker>();
  EXPECT_EQ(root.get_component_in_children<Marker>(), &m);
  // The leaf is itself switched on but counts as inactive through `mid`; passing true includes it.
  mid.set_active(false);
  EXPECT_EQ(root.get_component_in_children<Marker>(), nullptr);
  EXPECT_EQ(root.get_component_in_children<Marker>(true), &m);
  root.add_component<Other>();
  // The upward search finds the component on `root` although `mid` is still inactive in between.
  EXPECT_NE(leaf.get_component_in_parent<Other>(), nullptr);
  EXPECT_EQ(root.get_components_in_children<Marker>(true).size(), 1u);
}

TEST(Objects, RefsReadEmptyAfterDestroyAndCompareByTarget) {
  TestWorld tw;
  auto& a = tw.create("a");
  Ref<GameObject> r1(a), r2(&a), none;
  EXPECT_TRUE(r1 == r2);
  EXPECT_FALSE(none);
  Ref<Marker> m(a.add_component<Marker>());
  // A handle to a derived type converts to one of its base and still refers to the same target.
  Ref<Behaviour> base = m;
  EXPECT_TRUE(base);
  destroy(a);
  tw.step();
  EXPECT_FALSE(r1);
  EXPECT_FALSE(base);
  // A handle whose target is gone compares equal to one that was never set.
  EXPECT_TRUE(r1 == none);
}

TEST(Random, RangesStayInBoundsAndRepeatWithSeed) {
  Random::seed(7);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    // The integer range leaves out its upper bound, while the float range below may reach it.
    int v = Random::range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    first.push_back(v);
    float f = Random::range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  // An empty integer range returns its bound.
  EXPECT_EQ(Random::range(3, 3), 3);
  Random::seed(7);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Random::range(0, 5), first[static_cast<size_t>(i)]);
    // The result is not needed, but the draw is: the first loop drew a float after each integer,
    // and leaving it out would shift the sequence.
    Random::range(1.5f, 2.5f);
  }
}

TEST(Log, CaptureSeesLinesWithLevels) {
  LogCapture cap;
  log_info("AAA");
  log_error("bad thing");
  EXPECT_EQ(cap.count("AAA"), 1);
  EXPECT_EQ(cap.count(LogLevel::Error, "bad thing"), 1);
  EXPECT_EQ(cap.errors(), 1);
  EXPECT_EQ(cap.count_containing("thing"), 1);
}

TEST(Objects, FindByTypeFollowsComponentsAddedAndRemovedAfterALookup) {
  TestWorld tw;
  auto& a = tw.create("a");
  a.add_component<Marker>();
  // Asked before the second component exists, so that a remembered result would be out of date at
  // the next lookup.
  EXPECT_EQ(tw->find_objects_of_type<Marker>().size(), 1u);
  auto& b = tw.create("b");
  auto& mb = b.add_component<Marker>();
  EXPECT_EQ(tw->find_objects_of_type<Marker>().size(), 2u);
  EXPECT_EQ(tw->find_objects_of_type<Behaviour>().size(), 2u) << "base types find them too";
  destroy(a);
  EXPECT_EQ(tw->find_objects_of_type<Marker>().size(), 2u) << "removal waits for the end of the frame";
  tw.step();
  // `a` took its component with it, so the one on `b` is the first and only match.
  EXPECT_EQ(tw->find_object_of_type<Marker>(), &mb);
  // Destroys the component alone; its object `b` stays.
  destroy(mb);
  tw.step();
  EXPECT_EQ(tw->find_object_of_type<Marker>(), nullptr);
}
