/*
 * Builds a ragdoll template, instantiates it and checks it first as a still figure, then as a
 * collapsed one. The first test records each joint with its anchor in the parent's space before
 * physics runs, and uses those records after the fall to see whether the parts are still attached.
 * The second test checks the fallback for an unusable height, from the log and from where the head
 * sits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "scenes/MakeRagdollTemplate.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(RagdollTemplateTest, TenBodiesJoinedAtNeckShouldersHipsElbowsAndKnees) {
  TestWorld tw(0.02f);
  GameObject& floor = tw.create("Floor");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0, the level the later height
  // checks assume.
  floor.transform().set_position(Vec3(0.0f, -0.5f, 0.0f));
  floor.add_component<BoxCollider>().set_size(Vec3(40.0f, 1.0f, 40.0f));

  const float height = 1.8f;
  Template t = scenes::MakeRagdollTemplate("Orvella ragdoll", height, Vec4(0.4f, 0.1f, 0.1f, 1.0f));
  GameObject& doll = tw->instantiate(t, Vec3(2.0f, 0.0f, 3.0f), quat_from_euler(Vec3(0.0f, 90.0f, 0.0f)));
  EXPECT_EQ(doll.name(), "Orvella ragdoll");
  ASSERT_EQ(doll.transform().child_count(), 10);

  struct Expect {
    const char* part;
    const char* parent;  // nullptr: no joint
    Joint::Kind kind;
  };
  // The rows follow the doll's child order, because the loop below compares child i with row i.
  // The torso has no joint, so its kind is not looked at.
  const Expect expect[] = {
      {"Torso", nullptr, Joint::Kind::Ball},
      {"Head", "Torso", Joint::Kind::Ball},
      {"Left upper arm", "Torso", Joint::Kind::Ball},
      {"Left forearm", "Left upper arm", Joint::Kind::Hinge},
      {"Right upper arm", "Torso", Joint::Kind::Ball},
      {"Right forearm", "Right upper arm", Joint::Kind::Hinge},
      {"Left thigh", "Torso", Joint::Kind::Ball},
      {"Left shin", "Left thigh", Joint::Kind::Hinge},
      {"Right thigh", "Torso", Joint::Kind::Ball},
      {"Right shin", "Right thigh", Joint::Kind::Hinge},
  };
  float mass = 0.0f;
  struct Link {
    Joint* joint;
    GameObject* parent;
    Vec3 parentLocal;  // the joint's anchor in the parent's space at the start
  };
  std::vector<Link> links;
  // The starting values lie beyond the doll on the opposite sides, so the first part replaces
  // both.
  float lowest = 10.0f, highest = -10.0f;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(expect[i].part);
    GameObject& part = doll.transform().child(i).game_object();
    EXPECT_EQ(part.name(), expect[i].part);
    auto* body = part.get_component<RigidBody>();
    ASSERT_NE(body, nullptr);
    mass += body->mass();
    Bounds b = part.get_component<BoxCollider>()->bounds();
    lowest = std::min(lowest, b.min.y);
    highest = std::max(highest, b.max.y);
    auto* joint = part.get_component<Joint>();
    if (!expect[i].parent) {
      EXPECT_EQ(joint, nullptr);
      continue;
    }
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->kind, expect[i].kind);
    ASSERT_TRUE(joint->connected_body);
    GameObject& parent = joint->connected_body->game_object();
    EXPECT_EQ(parent.name(), expect[i].parent);
    // The child's anchor goes to world space and from there into the parent's space. While the
    // joint holds, mapping both anchors back to world space must give nearly the same point.
    links.push_back({joint, &parent, parent.transform().inverse_transform_point(part.transform().transform_point(joint->anchor))});
  }
  EXPECT_NEAR(mass, 58.0f, 0.01f);
  // For a height of 1.8 the soles are expected at 0.036 and the top of the head at 1.764.
  EXPECT_NEAR(lowest, 0.02f * height, 0.01f) << "stands on the origin";
  EXPECT_NEAR(highest, 0.98f * height, 0.01f);
  // Facing the template object's +Z: turned 90 degrees, its left side (+X) points to world -Z.
  EXPECT_LT(doll.transform().find_child("Left thigh")->transform().position().z, 3.0f);

  // The joints are checked after one frame, not straight after instantiation.
  tw.step();
  for (const Link& l : links) EXPECT_TRUE(l.joint->joined()) << l.joint->game_object().name();

  // It collapses on the floor and stays in one piece, no part through the floor, no joint past its limits.
  tw.advance(4.0);
  const GameObject* torso = doll.transform().find_child("Torso");
  // Half the height is 0.9, so a doll still standing upright would fail here.
  EXPECT_LT(torso->transform().position().y, 0.5f * height);
  for (int i = 0; i < 10; ++i) {
    GameObject& part = doll.transform().child(i).game_object();
    // Resting contact may sink in slightly, so up to 3 cm below the floor's top is accepted.
    EXPECT_GT(part.get_component<BoxCollider>()->bounds().min.y, -0.03f) << part.name();
    // Height is left out of the distance: each part must lie within 1.8 horizontally of the spawn
    // point (2, 3), which catches a doll flung apart by its joints.
    EXPECT_LT(distance(Vec3(part.transform().position().x, 0, part.transform().position().z), Vec3(2, 0, 3)), height)
        << part.name();
  }
  for (const Link& l : links) {
    SCOPED_TRACE(l.joint->game_object().name());
    Vec3 fromChild = l.joint->transform().transform_point(l.joint->anchor);
    Vec3 fromParent = l.parent->transform().transform_point(l.parentLocal);
    EXPECT_LT(distance(fromChild, fromParent), 0.05f);
    if (l.joint->kind == Joint::Kind::Hinge) {
      // The solver may overshoot a limit a little, so 5 degrees of slack are given at both ends.
      EXPECT_GE(l.joint->hinge_angle(), l.joint->min_angle - 5.0f);
      EXPECT_LE(l.joint->hinge_angle(), l.joint->max_angle + 5.0f);
    }
  }
}

TEST(RagdollTemplateTest, ABadHeightIsLoggedAndTheUsualOneUsed) {
  TestWorld tw;
  Template t = scenes::MakeRagdollTemplate("Doll", -1.0f, Vec4(1.0f));
  GameObject& doll = tw->instantiate(t, Vec3(0.0f), quat_identity());
  EXPECT_TRUE(tw.log().contains("MakeRagdollTemplate: height -1.000000 for 'Doll' is not usable; 1.8 is used"));
  // The doll stands at the origin unrotated and no frame has run, so the world height is the
  // template's own: 0.91 * 1.8 = 1.638.
  EXPECT_NEAR(doll.transform().find_child("Head")->transform().position().y, 0.91f * 1.8f, 1e-4f);
}

}  // namespace
