// The eye keeps clear of solid things that are not the body's own, going down along the body as
// far as it must and back up once there is room, without ever being inside.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/avatar/ViewClearance.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using testing_support::TestWorld;

TEST(ViewClearanceTest, TheEyeGoesDownOnlyForSolidThingsNotItsOwnAndComesBackUp) {
  struct Case {
    const char* what;
    float above_eye;  // where the thing's underside is, from the eye at rest
    bool trigger;
    bool own;         // a child of the body
    bool lowers;
  };
  const Case cases[] = {
      {"a shelf 4 cm over the eye", 0.04f, false, false, true},
      {"a shelf through the eye", -0.02f, false, false, true},
      {"a shelf 30 cm over the eye", 0.3f, false, false, false},
      {"a trigger volume through the eye", -0.02f, true, false, false},
      {"something the body carries at the eye", -0.02f, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw(0.02f);
    GameObject& body = tw.create("Body");
    body.transform().set_position(Vec3(0.0f, 0.35f, 0.0f));
    body.add_component<CharacterController>().set_height(0.7f);
    GameObject& eye = tw.create("Eye", &body);
    eye.transform().set_local_position(Vec3(0.0f, 0.75f, 0.0f));
    ViewClearance& vc = eye.add_component<ViewClearance>();
    GameObject& shelf = tw.create("Shelf", c.own ? &body : nullptr);
    shelf.transform().set_position(Vec3(0.2f, 1.1f + c.above_eye + 0.02f, 0.0f));
    BoxCollider& box = shelf.add_component<BoxCollider>();
    box.set_size(Vec3(0.6f, 0.04f, 0.6f));
    box.set_is_trigger(c.trigger);
    tw.step(3);
    const float y = eye.transform().position().y;
    if (c.lowers) {
      EXPECT_LT(y, 1.1f + c.above_eye - vc.clearance + 0.005f);
      EXPECT_GT(y, 1.1f + c.above_eye - vc.clearance - vc.step - 0.005f) << "no lower than it must";
    } else {
      EXPECT_FLOAT_EQ(y, 1.1f);
    }
    // The shelf goes: the eye climbs back to its rest, a little each frame.
    tw->destroy(shelf);
    tw.step();
    float last = eye.transform().position().y, largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
      tw.step();
      largest = std::max(largest, eye.transform().position().y - last);
      last = eye.transform().position().y;
    }
    EXPECT_FLOAT_EQ(last, 1.1f);
    EXPECT_LE(largest, vc.riseSpeed * 0.02f + 1e-4f);
  }
}

}  // namespace
