// A controller alone, through SDL's own virtual joystick and the SDL backend: it works the menus
// into a play, walks and looks with the sticks, pauses and resumes.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/platform/Network.h"
#include "engine/ui/Ui.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "support/VirtualPad.h"

namespace {

using namespace engine;

// The members' order matters: the world is built before the pad, and both exist before the
// constructor's body gives the input service its SDL backend. They go in reverse, so the pad is
// gone before the world.
struct PadPlay : ::testing::Test {
  PadPlay() {
    scenes::register_all();
    tw->service<Network>().set_override(Reachability::NotReachable);
    tw->service<Input>().set_backend(std::make_unique<SdlInputBackend>());
  }
  // The scene registry is static, not part of this test's world, so without this the registered
  // scenes would carry over into the next test of the same process.
  ~PadPlay() override { World::clear_scene_registry(); }
  bool shown(const std::string& name) {
    for (GameObject* o : tw->all_objects())
      if (o->name() == name && o->active_in_hierarchy()) return true;
    return false;
  }
  void press(SDL_GameControllerButton b) {
    pad.set_button(b, true);
    tw.step(2);
    pad.set_button(b, false);
    tw.step(2);
  }
  testing_support::TestWorld tw;
  testing_support::VirtualPad pad;
};

TEST_F(PadPlay, APadAloneGoesFromTheMenuIntoAPlayAndPlaysIt) {
  ASSERT_TRUE(pad.ok()) << pad.error();
  tw->load_scene_now("MainMenu");
  tw.step(2);
  ASSERT_TRUE(Input::gamepad_connected());

  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus, on Play
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(shown("Mode Panel"));
  press(SDL_CONTROLLER_BUTTON_B);  // back
  ASSERT_TRUE(shown("Main Menu Panel"));
  EXPECT_FALSE(shown("Mode Panel"));
  press(SDL_CONTROLLER_BUTTON_A);  // Play again: the focus came back to it
  ASSERT_TRUE(shown("Mode Panel"));
  press(SDL_CONTROLLER_BUTTON_A);  // Continue
  ASSERT_TRUE(shown("Tips Panel"));
  press(SDL_CONTROLLER_BUTTON_A);  // I am ready
  ASSERT_TRUE(tw.step_until([&] { return tw->scene_name() == "GamePlay"; }, 60 * 4));
  tw.step(2);
  tw.advance(11.0);  // the day panel and the opening cutscene

  FirstPersonCharacter* fpc = FirstPersonCharacter::current();
  ASSERT_NE(fpc, nullptr);
  struct Case {
    const char* name;
    SDL_GameControllerAxis axis;
    float value;
    bool walks, turns;
  } sticks[] = {
      {"left stick forward walks", SDL_CONTROLLER_AXIS_LEFTY, -1.0f, true, false},
      {"right stick right turns", SDL_CONTROLLER_AXIS_RIGHTX, 1.0f, false, true},
  };
  // Position and yaw are read afresh for each stick, and the axis goes back to 0 before the next
  // case, so the walk of the first cannot count in the second. SDL's Y axis is negative upwards,
  // hence -1 for forward.
  for (const Case& c : sticks) {
    SCOPED_TRACE(c.name);
    const Vec3 at = fpc->transform().position();
    const float yaw = fpc->yaw();
    pad.set_axis(c.axis, c.value);
    tw.advance(0.5);
    pad.set_axis(c.axis, 0.0f);
    tw.step(2);
    const Vec3 moved = fpc->transform().position() - at;
    // Height is left out, so a change in y alone is no walk. Each stick is also checked for what
    // it must not do: the right one may shift the player by 0.5 at most.
    EXPECT_EQ(glm::length(Vec2(moved.x, moved.z)) > 0.5f, c.walks) << glm::length(Vec2(moved.x, moved.z));
    EXPECT_EQ(std::abs(fpc->yaw() - yaw) > 20.0f, c.turns) << fpc->yaw() - yaw;
  }

  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(shown("PausePanel"));
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(shown("PausePanel"));

}

}  // namespace
