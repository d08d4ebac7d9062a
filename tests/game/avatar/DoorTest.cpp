#include <gtest/gtest.h>

#include <cmath>

#include "game/avatar/Door.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

Quat Yaw(float degrees) { return engine::quat_from_euler({0.0f, degrees, 0.0f}); }

::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected) {
  float d = std::abs(glm::dot(actual, expected));
  if (d > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
  Vec3 e = engine::euler_from_quat(actual);
  Vec3 x = engine::euler_from_quat(expected);
  return ::testing::AssertionFailure() << "euler (" << e.x << ", " << e.y << ", " << e.z << ") vs expected ("
                                       << x.x << ", " << x.y << ", " << x.z << ")";
}

::testing::AssertionResult Near(Vec3 a, Vec3 b) {
  if (engine::distance(a, b) < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Starts moves from its update, as the player's interaction and the villain do.
struct MoveStarter : engine::Behaviour {
  engine::Ref<Door> door;
  int requests = 0;
  void update() override {
    for (; requests > 0; --requests)
      if (door) start_routine(door->Move());
  }
};

struct DoorOptions {
  Vec3 position{0.0f};
  float yaw = 0.0f;
  Vec3 scale{1.0f, 2.0f, 0.1f};
  Door::TypeOfHinge hingeType = Door::TypeOfHinge::Centered;
  Door::PositionOfHinge hingePosition = Door::PositionOfHinge::Left;
  Door::SideOfRotation side = Door::SideOfRotation::Left;
  float initialAngle = 0.0f;
  int timesMoveable = 0;
  float speed = 3.0f;
  const char* tag = "Untagged";
};

class DoorTest : public ::testing::Test {
 protected:
  explicit DoorTest(float dt = 1.0f / 60.0f) : tw(dt) {}

  // A door and a starter; both wake now and start in the next frame.
  Door& MakeDoor(const DoorOptions& s) {
    GameObject& o = tw.create("door");
    o.set_tag(s.tag);
    o.transform().set_position(s.position);
    o.transform().set_rotation(Yaw(s.yaw));
    o.transform().set_local_scale(s.scale);
    Door& d = o.add_component<Door>();
    d.HingeType = s.hingeType;
    d.HingePosition = s.hingePosition;
    d.RotationSide = s.side;
    d.InitialAngle = s.initialAngle;
    d.TimesMoveable = s.timesMoveable;
    d.Speed = s.speed;
    starter = &tw.create("caller").add_component<MoveStarter>();
    starter->door = d;
    return d;
  }
  // The object that turns: the made hinge, or the door itself.
  static GameObject& Turned(Door& d) {
    auto* parent = d.transform().parent();
    return parent ? parent->game_object() : d.game_object();
  }
  void Move(int count = 1) { starter->requests += count; }
  // Moves once and runs frames until the door reports no pending move.
  void MoveToRest(Door& d) {
    Move();
    tw.step();
    ASSERT_TRUE(tw.step_until([&] { return !d.RotationPending; }, 600));
  }

  TestWorld tw;
  MoveStarter* starter = nullptr;
};

TEST_F(DoorTest, CenteredDoorGetsItsHingeAtTheEdge) {
  struct Case {
    float yaw;
    Vec3 position, scale;
    Door::PositionOfHinge side;
    Vec3 hinge;
  };
  using P = Door::PositionOfHinge;
  const Case cases[] = {
      {0, {0, 0, 0}, {1, 2, 0.1f}, P::Left, {-0.5f, 0, 0}},
      {0, {0, 0, 0}, {1, 2, 0.1f}, P::Right, {0.5f, 0, 0}},
      {90, {0, 0, 0}, {1, 2, 0.1f}, P::Left, {0, 0, 0.5f}},
      {90, {0, 0, 0}, {1, 2, 0.1f}, P::Right, {0, 0, -0.5f}},
      {0, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Left, {2, 1, 3.6f}},   // deeper than wide: the z edge
      {0, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Right, {2, 1, 2.4f}},
      // Turned further, deeper than wide, hinge on the right: the edge goes round with the door.
      {90, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Right, {1.4f, 1, 3}},
      {180, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Right, {2, 1, 3.6f}},
      {270, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Right, {2.6f, 1, 3}},
      {180, {0, 0, 0}, {1, 2, 0.1f}, P::Left, {0.5f, 0, 0}},
      // Turned, deeper than wide, hinge on the left: the edge goes round the other way.
      {90, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Left, {2.6f, 1, 3}},
      {180, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Left, {2, 1, 2.4f}},
      {270, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Left, {1.4f, 1, 3}},
      {45, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Left, {2.0f + 0.6f * 0.70710678f, 1, 3.0f + 0.6f * 0.70710678f}},
      {45, {2, 1, 3}, {0.1f, 2, 1.2f}, P::Right, {2.0f - 0.6f * 0.70710678f, 1, 3.0f - 0.6f * 0.70710678f}},
  };
  std::vector<Door*> doors;
  for (const Case& c : cases) doors.push_back(&MakeDoor({c.position, c.yaw, c.scale, Door::TypeOfHinge::Centered, c.side}));
  tw.step();
  for (size_t i = 0; i < doors.size(); ++i) {
    SCOPED_TRACE(i);
    Door& d = *doors[i];
    auto* hinge = d.transform().parent();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->game_object().name(), "hinge");
    EXPECT_TRUE(Near(hinge->position(), cases[i].hinge));
    // The door keeps its world placement when it is hung on the hinge.
    EXPECT_TRUE(Near(d.transform().position(), cases[i].position));
    EXPECT_TRUE(SameRotation(d.transform().rotation(), Yaw(cases[i].yaw)));
    EXPECT_EQ(d.tag(), "Door");
  }
}

TEST_F(DoorTest, SetUpTagsAndHingeType) {
  Door& main = MakeDoor({.tag = "MainDoor"});
  Door& pivoted = MakeDoor({.hingeType = Door::TypeOfHinge::CorrectlyPositioned, .tag = "Wood"});
  Door& angled = MakeDoor({.initialAngle = 30});
  tw.step();
  EXPECT_EQ(main.tag(), "MainDoor");
  EXPECT_EQ(pivoted.tag(), "Door");
  EXPECT_EQ(pivoted.transform().parent(), nullptr);
  // The closed orientation is InitialAngle turned the other way, and the door turns with the hinge.
  ASSERT_NE(angled.transform().parent(), nullptr);
  EXPECT_TRUE(SameRotation(angled.transform().parent()->rotation(), Yaw(-30)));
  EXPECT_TRUE(SameRotation(angled.transform().rotation(), Yaw(-30)));
}

TEST_F(DoorTest, MovesToggleBetweenClosedAndOpen) {
  using H = Door::TypeOfHinge;
  using S = Door::SideOfRotation;
  struct Case {
    H hinge;
    S side;
    float yaw, initialAngle;
    float closed, open;  // yaw of the turned object at rest
  };
  const Case cases[] = {
      {H::Centered, S::Right, 0, 0, 0, 90},
      {H::Centered, S::Left, 0, 0, 0, -90},
      {H::Centered, S::Right, 0, 30, -30, 60},
      {H::Centered, S::Left, 90, 0, 0, -90},  // the hinge turns from its own rest, not the door's yaw
      {H::CorrectlyPositioned, S::Left, 90, 0, 90, 0},
      {H::CorrectlyPositioned, S::Right, 90, 0, 90, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    DoorOptions options;
    options.yaw = c.yaw;
    options.hingeType = c.hinge;
    options.side = c.side;
    options.initialAngle = c.initialAngle;
    Door& d = MakeDoor(options);
    tw.step();
    GameObject& t = Turned(d);
    EXPECT_TRUE(SameRotation(t.transform().rotation(), Yaw(c.closed)));
    for (int round = 0; round < 2; ++round) {
      MoveToRest(d);
      EXPECT_TRUE(SameRotation(t.transform().rotation(), Yaw(c.open))) << "open, round " << round;
      MoveToRest(d);
      EXPECT_TRUE(SameRotation(t.transform().rotation(), Yaw(c.closed))) << "closed, round " << round;
    }
  }
}

TEST_F(DoorTest, TimesMoveableOneOpensOnceOnly) {
  Door& d = MakeDoor({.side = Door::SideOfRotation::Right, .timesMoveable = 1});
  tw.step();
  MoveToRest(d);
  GameObject& t = Turned(d);
  EXPECT_TRUE(SameRotation(t.transform().rotation(), Yaw(90)));
  for (int i = 0; i < 3; ++i) {
    Move();
    tw.step();
    EXPECT_FALSE(d.RotationPending);
    tw.step(30);
    EXPECT_TRUE(SameRotation(t.transform().rotation(), Yaw(90)));
  }
}

TEST_F(DoorTest, SecondMoveDuringAMoveKeepsTheTarget) {
  Door& d = MakeDoor({.side = Door::SideOfRotation::Right, .timesMoveable = 2});
  tw.step();
  GameObject& t = Turned(d);
  Move();
  tw.step(6);
  ASSERT_TRUE(d.RotationPending);
  ASSERT_FALSE(SameRotation(t.transform().rotation(), Yaw(0)));  // on its way open
  Move();  // the door is between its orientations
  tw.step(40);
  EXPECT_FALSE(d.RotationPending);
  EXPECT_TRUE(SameRotation(t.transform().rotation(), Yaw(90)));
  // Both moves completed and count: a third is refused and the door stays open.
  Move();
  tw.step(40);
  EXPECT_FALSE(d.RotationPending);
  EXPECT_TRUE(SameRotation(t.transform().rotation(), Yaw(90)));
}

TEST_F(DoorTest, DoorRemovedMidMoveEndsTheMove) {
  Door& d = MakeDoor({});
  tw.step();
  GameObject* hinge = &Turned(d);
  Move();
  tw.step(3);
  engine::destroy(*hinge);  // takes the door, its child, with it
  tw.step(30);
  EXPECT_EQ(starter->running_routines(), 0);
}

// Exact binary frame time: 16 frames of 1/64 s are 1/Speed = 0.25 s.
class DoorTimingTest : public DoorTest {
 protected:
  DoorTimingTest() : DoorTest(1.0f / 64.0f) {}
};

TEST_F(DoorTimingTest, MoveLastsOneOverSpeedSeconds) {
  Door& d = MakeDoor({.side = Door::SideOfRotation::Right, .speed = 4});
  tw.step();
  GameObject& t = Turned(d);
  Move();
  tw.step();  // first step in the calling frame
  EXPECT_TRUE(d.RotationPending);
  EXPECT_FALSE(SameRotation(t.transform().rotation(), Yaw(0)));
  tw.step(7);  // half way in time: eased, so well on its way but not there
  const float swung = glm::degrees(glm::angle(t.transform().rotation()));
  EXPECT_GT(swung, 45.0f);
  EXPECT_LT(swung, 89.0f);
  tw.step(7);  // 15/64 s
  EXPECT_TRUE(d.RotationPending);
  tw.step();  // 16/64 s: there
  EXPECT_TRUE(SameRotation(t.transform().rotation(), Yaw(90)));
  // The move ends at its first resume past 1/Speed.
  tw.step();
  EXPECT_TRUE(d.RotationPending);
  tw.step();
  EXPECT_FALSE(d.RotationPending);
  EXPECT_TRUE(SameRotation(t.transform().rotation(), Yaw(90)));
}

}  // namespace
