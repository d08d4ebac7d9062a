#include <gtest/gtest.h>

#include <cmath>

#include "game/avatar/MMBrontalCamera.h"
#include "game/avatar/handObjectMoves.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

float AngleDegrees(Quat a, Quat b) {
  float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
  if (distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

}  // namespace

// The held object keeps its start offset in world axes (it never swings round with the view)
// while its rotation trails the followed one by speed × dt of the remaining way each frame.
TEST(HandObjectMovesTest, KeepsTheWorldOffsetAndTrailsTheRotation) {
  TestWorld tw;  // 1/60 s frames
  GameObject& view = tw.create("Camera");
  view.transform().set_position({1.0f, 2.0f, 3.0f});
  GameObject& held = tw.create("Held");
  held.transform().set_position({1.5f, 1.8f, 3.6f});
  handObjectMoves& h = held.add_component<handObjectMoves>();
  h.goFollow = view;
  tw.step();  // start: the offset is taken
  const Vec3 offset = Vec3(1.5f, 1.8f, 3.6f) - Vec3(1.0f, 2.0f, 3.0f);

  view.transform().set_position({4.0f, 2.0f, -1.0f});
  const Quat turned = quat_from_euler({0.0f, 90.0f, 0.0f});
  view.transform().set_rotation(turned);
  const float fraction = 3.0f / 60.0f;
  float remaining = 90.0f;
  for (int frame = 0; frame < 3; ++frame) {
    tw.step();
    EXPECT_TRUE(Near(held.transform().position(), view.transform().position() + offset));
    remaining *= 1.0f - fraction;
    EXPECT_NEAR(AngleDegrees(held.transform().rotation(), turned), remaining, 0.01f) << "frame " << frame;
    EXPECT_NEAR(AngleDegrees(held.transform().rotation(), quat_identity()), 90.0f - remaining, 0.01f);
  }
  tw.step(300);
  EXPECT_LT(AngleDegrees(held.transform().rotation(), turned), 0.01f);
  EXPECT_TRUE(Near(held.transform().position(), Vec3(4.5f, 1.8f, -0.4f)));  // the offset never turned
  EXPECT_EQ(tw.log().errors(), 0);

  // Nothing to follow: one line, the object stays.
  h.goFollow = {};
  Vec3 at = held.transform().position();
  tw.step(5);
  EXPECT_EQ(held.transform().position(), at);
  EXPECT_EQ(tw.log().count_containing("handObjectMoves on 'Held': goFollow is not set"), 1);
}

// At 90 degrees a second the camera has gone a quarter round the model after one second, at any
// frame rate: position and facing turned about the vertical through the model, distance and
// height kept.
TEST(MMBrontalCameraTest, CirclesTheModelAtItsRate) {
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(dt);
    TestWorld tw(dt);
    GameObject& model = tw.create("Model");
    model.transform().set_position({3.0f, 0.0f, 3.0f});
    GameObject& cam = tw.create("Showcase camera");
    cam.transform().set_position({3.0f, 2.0f, -2.0f});
    cam.transform().look_at({3.0f, 1.0f, 3.0f});
    const Vec3 forward = cam.transform().forward();
    const Vec3 up = cam.transform().up();
    const Quat quarter = glm::angleAxis(glm::radians(90.0f), kUp);
    MMBrontalCamera& c = cam.add_component<MMBrontalCamera>();
    c.speed = 90.0f;
    c.PlayerOBJ = model;
    tw.step(static_cast<int>(std::lround(1.0f / dt)));
    EXPECT_TRUE(Near(cam.transform().position(), {-2.0f, 2.0f, 3.0f}, 1e-3f));
    EXPECT_TRUE(Near(cam.transform().forward(), quarter * forward, 1e-3f));
    EXPECT_TRUE(Near(cam.transform().up(), quarter * up, 1e-3f));
    EXPECT_NEAR(distance(cam.transform().position(), model.transform().position()), std::sqrt(29.0f), 1e-3f);
  }
}
