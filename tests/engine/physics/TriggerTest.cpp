#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// A trigger volume at the origin and a visitor box that a test moves around (a plain static
// collider: triggers see every collider, moved by code or not).
struct TriggerScene {
  StepWorld tw;
  GameObject& volume = box(tw, "Volume", Vec3(0), Vec3(2.0f), true);
  ContactLog& volume_log = volume.add_component<ContactLog>();
  GameObject& visitor = box(tw, "Visitor", {5, 0, 0});
  ContactLog& visitor_log = visitor.add_component<ContactLog>();

  void enter() {
    visitor.transform().set_position(Vec3(0.5f, 0, 0));
    tw.step();
  }
};

}  // namespace

TEST(PhysicsTrigger, EnterStaysEveryStepAndExitsOnLeaving) {
  TriggerScene s;
  s.tw.step(2);
  EXPECT_TRUE(s.volume_log.lines.empty());
  s.enter();
  EXPECT_EQ(s.volume_log.lines, (std::vector<std::string>{"enter Visitor", "stay Visitor"}));
  EXPECT_EQ(s.visitor_log.lines, (std::vector<std::string>{"enter Volume", "stay Volume"}));
  s.tw.step(5);  // one fixed step per frame
  EXPECT_EQ(s.volume_log.count("stay Visitor"), 6);
  EXPECT_EQ(s.volume_log.count("enter Visitor"), 1);
  s.visitor.transform().set_position({5, 0, 0});
  s.tw.step(3);
  EXPECT_EQ(s.volume_log.count("exit Visitor"), 1);
  EXPECT_EQ(s.visitor_log.count("exit Volume"), 1);
  EXPECT_EQ(s.volume_log.count("stay Visitor"), 6);
}

TEST(PhysicsTrigger, HooksReachDisabledComponentsButNotInactiveObjects) {
  TriggerScene s;
  s.volume_log.set_enabled(false);
  s.enter();
  EXPECT_EQ(s.volume_log.count("enter Visitor"), 1);
  s.volume.set_active(false);
  s.tw.step();
  EXPECT_EQ(s.volume_log.count("exit Visitor"), 0);  // the inactive side hears nothing
  EXPECT_EQ(s.visitor_log.count("exit Volume"), 1);
}

TEST(PhysicsTrigger, ExitWhenTheOtherSideGoesAway) {
  enum class How { Deactivate, DisableCollider, DestroyObject, DestroyCollider };
  for (How how : {How::Deactivate, How::DisableCollider, How::DestroyObject, How::DestroyCollider}) {
    SCOPED_TRACE(static_cast<int>(how));
    TriggerScene s;
    s.enter();
    switch (how) {
      case How::Deactivate: s.visitor.set_active(false); break;
      case How::DisableCollider: s.visitor.get_component<BoxCollider>()->set_enabled(false); break;
      case How::DestroyObject: destroy(s.visitor); break;
      case How::DestroyCollider: destroy(*s.visitor.get_component<BoxCollider>()); break;
    }
    s.tw.step(3);
    bool destroyed = how == How::DestroyObject || how == How::DestroyCollider;
    EXPECT_EQ(s.volume_log.count("exit Visitor"), 1);
    // Destruction waits for the end of the frame, after that frame's fixed step.
    EXPECT_EQ(s.volume_log.count("stay Visitor"), destroyed ? 2 : 1);
    EXPECT_EQ(s.volume_log.count("enter Visitor"), 1);
    // The visitor's own components hear the exit only while its object is still there and active.
    int own = (how == How::DisableCollider || how == How::DestroyCollider) ? 1 : 0;
    if (how != How::DestroyObject) {
      EXPECT_EQ(s.visitor_log.count("exit Volume"), own);
    }
  }
}

TEST(PhysicsTrigger, OverlapIsExactNotBoundingBoxes) {
  StepWorld tw;
  GameObject& volume = box(tw, "Volume", Vec3(0), Vec3(2.0f), true);
  volume.transform().set_euler_angles({0, 0, 45});  // a diamond in XY: bounds ±1.41
  auto& log = volume.add_component<ContactLog>();
  GameObject& visitor = ball(tw, "Visitor", {1.2f, 1.2f, 0}, 0.3f);  // in the bounds, off the shape
  tw.step(2);
  EXPECT_TRUE(log.lines.empty());
  visitor.transform().set_position({0.9f, 0.9f, 0});  // 0.27 from the face now: touching
  tw.step();
  EXPECT_EQ(log.count("enter Visitor"), 1);
}

TEST(PhysicsTrigger, RigidBodyFallingThroughAVolume) {
  StepWorld tw;
  GameObject& volume = box(tw, "Volume", {0, 2, 0}, Vec3(2.0f, 1.0f, 2.0f), true);
  auto& log = volume.add_component<ContactLog>();
  GameObject& rock = ball(tw, "Rock", {0, 4, 0}, 0.25f);
  rock.add_component<RigidBody>();
  ASSERT_TRUE(tw.step_until([&] { return log.count("exit Rock") > 0; }, 200));
  EXPECT_EQ(log.count("enter Rock"), 1);
  EXPECT_GE(log.count("stay Rock"), 2);
  EXPECT_LT(rock.transform().position().y, 1.5f);
}

namespace {
// Climbs while it stays in a stairs volume, as the game's stairs do, and steps aside on leaving.
class StairsClimber : public Behaviour {
 public:
  void on_trigger_stay(Collider& other) override {
    if (other.game_object().name() == "Stairs") get_component<CharacterController>()->move(Vec3(0, 2, 0) * world().dt());
  }
  void on_trigger_exit(Collider& other) override { transform().translate({1, 0, 0}); }
};
}  // namespace

TEST(PhysicsTrigger, ControllerMovedFromItsOwnTriggerHook) {
  StepWorld tw;
  box(tw, "Stairs", {0, 1.5f, 0}, {2, 3, 2}, true);
  GameObject& player = tw.create("Player");
  player.transform().set_position({0, 1, 0});
  player.add_component<CharacterController>();
  player.add_component<StairsClimber>();
  tw.step(25);  // 0.5 s at 2 m/s
  EXPECT_NEAR(player.transform().position().y, 2.0f, 0.05f);
  // The capsule (2 m) leaves the 3 m volume at the top: the climb stops, the player steps aside.
  tw.step(60);
  EXPECT_NEAR(player.transform().position().y, 4.0f + 0.04f, 0.05f);
  EXPECT_NEAR(player.transform().position().x, 1.0f, 1e-4f);
}

TEST(PhysicsTrigger, SceneLoadEndsOverlapsWithoutHooks) {
  World::register_scene("PhysicsA", 0, [](World& w) {
    GameObject& v = w.create("Volume");
    auto& c = v.add_component<BoxCollider>();
    c.set_size(Vec3(2.0f));
    c.set_is_trigger(true);
    v.add_component<ContactLog>();
    GameObject& visitor = w.create("Visitor");
    visitor.add_component<SphereCollider>();
    visitor.add_component<RigidBody>().set_use_gravity(false);
  });
  World::register_scene("PhysicsB", 1, [](World& w) { w.create("Empty"); });
  StepWorld tw;
  GameObject& keeper = box(tw, "Keeper", Vec3(0.5f, 0, 0));
  keeper.dont_destroy_on_load();
  ASSERT_TRUE(tw->load_scene_now("PhysicsA"));
  tw.step(2);
  auto* log = find_object_of_type<ContactLog>();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->count("enter Visitor"), 1);
  EXPECT_EQ(log->count("enter Keeper"), 1);
  tw->load_scene("PhysicsB");
  tw.step(3);
  EXPECT_EQ(physics(tw).collider_count(), 1);
  EXPECT_EQ(physics(tw).body_count(), 0);
  EXPECT_EQ(physics(tw).raycast(Ray{{0.5f, 0, -5}, {0, 0, 1}}, 10.0f)->game_object, &keeper);
  World::clear_scene_registry();
}
