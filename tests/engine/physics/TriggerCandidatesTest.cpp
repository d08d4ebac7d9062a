// A trigger that stays put keeps what the broadphase found about it from step to step and
// learns only of what moved: these are the ways something can come into or leave such a trigger
// without the trigger moving, each while the rest of the scene is still (so that nothing but the
// visitor tells the trigger of the change).
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

struct Way {
  const char* what;
  std::function<GameObject&(StepWorld&)> arrive;  // the visitor, once the trigger has settled
  std::function<void(StepWorld&, GameObject&)> leave;
};

}  // namespace

TEST(PhysicsTriggerCandidates, AStillTriggerSeesWhatComesAndGoes) {
  const std::vector<Way> ways = {
      {"walks in a little each step",
       [](StepWorld& tw) -> GameObject& {
         GameObject& v = box(tw, "Visitor", {4, 0, 0}, Vec3(0.5f));
         tw.step(3);  // settled outside, the trigger's candidates known without it
         for (int i = 0; i < 30; ++i) {
           v.transform().translate({-0.1f, 0, 0});
           tw.step();
         }
         return v;
       },
       [](StepWorld& tw, GameObject& v) {
         for (int i = 0; i < 30; ++i) {
           v.transform().translate({0, 0, 0.1f});
           tw.step();
         }
       }},
      {"falls in under gravity and comes to rest",
       [](StepWorld& tw) -> GameObject& {
         GameObject& v = ball(tw, "Visitor", {0, 3, 0}, 0.25f);
         v.add_component<RigidBody>();
         tw.step(150);  // falls through the volume's top onto the floor inside it, and sleeps
         return v;
       },
       [](StepWorld& tw, GameObject& v) {
         v.transform().set_position({0, 5, 6});
         tw.step(3);
       }},
      {"appears inside",
       [](StepWorld& tw) -> GameObject& {
         GameObject& v = box(tw, "Visitor", {0, 0.5f, 0}, Vec3(0.5f));
         tw.step(2);
         return v;
       },
       [](StepWorld& tw, GameObject& v) {
         v.set_active(false);
         tw.step(2);
       }},
      {"grows into it",
       [](StepWorld& tw) -> GameObject& {
         GameObject& v = box(tw, "Visitor", {1.6f, 0.5f, 0}, Vec3(0.2f));
         tw.step(3);
         v.transform().set_local_scale(Vec3(8.0f));  // 0.8 .. 2.4 on x: into the volume
         tw.step(2);
         return v;
       },
       [](StepWorld& tw, GameObject& v) {
         v.transform().set_local_scale(Vec3(1.0f));
         tw.step(2);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    StepWorld tw;
    box(tw, "Floor", {0, -0.5f, 0}, Vec3(20.0f, 1.0f, 20.0f));
    GameObject& volume = box(tw, "Volume", {0, 1, 0}, Vec3(2.0f), true);
    auto& log = volume.add_component<ContactLog>();
    tw.step(3);
    GameObject& visitor = way.arrive(tw);
    EXPECT_EQ(log.count("enter Visitor"), 1);
    const int stays = log.count("stay Visitor");
    tw.step(4);
    EXPECT_EQ(log.count("stay Visitor"), stays + 4) << "a still visitor stays every step";
    EXPECT_EQ(log.count("exit Visitor"), 0);
    way.leave(tw, visitor);
    EXPECT_EQ(log.count("exit Visitor"), 1);
    EXPECT_EQ(log.count("enter Floor"), 1) << "the floor under the volume";
    EXPECT_EQ(log.count("exit Floor"), 0);
  }
}
