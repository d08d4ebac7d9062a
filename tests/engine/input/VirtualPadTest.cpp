// A controller that SDL makes (a virtual joystick) through the SDL backend into Input: plugged
// in and out while running, its buttons, sticks and triggers.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "support/TestWorld.h"
#include "support/VirtualPad.h"

using namespace engine;
using testing_support::TestWorld;
using testing_support::VirtualPad;

TEST(VirtualPad, PlugsInDrivesInputAndUnplugs) {
  TestWorld tw;
  Input& input = tw->service<Input>();
  input.set_backend(std::make_unique<SdlInputBackend>());
  tw.step();
  EXPECT_FALSE(Input::gamepad_connected());
  Input::rumble(1.0f, 1.0f, 1.0f);  // no pad: nothing asked, nothing kept for a later one
  tw.step();
  {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << pad.error();
    tw.step(2);
    ASSERT_TRUE(Input::gamepad_connected()) << "hot-plugged while running";

    struct Case {
      const char* name;
      SDL_GameControllerButton button;
      GamepadButton expect;
    } buttons[] = {{"A", SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
                   {"Start", SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
                   {"RB", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
                   {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight}};
    for (const Case& c : buttons) {
      SCOPED_TRACE(c.name);
      pad.set_button(c.button, true);
      tw.step(2);
      EXPECT_TRUE(Input::get_gamepad_button(c.expect));
      pad.set_button(c.button, false);
      tw.step(2);
      EXPECT_FALSE(Input::get_gamepad_button(c.expect));
    }

    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);  // pushed away: forward
    pad.set_axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
    pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    tw.step(2);
    EXPECT_NEAR(Input::get_axis("Vertical"), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::get_gamepad_axis(GamepadAxis::RightX), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::get_gamepad_axis(GamepadAxis::RightTrigger), 1.0f, 1e-3f);
    // Rumble reaches the pad (strengths clamped to 0..1).
    Input::rumble(0.5f, 7.0f, 0.4f);
    tw.step(2);
    EXPECT_EQ(pad.rumbles, 1);
    EXPECT_NEAR(pad.rumble_low, 32767, 1);
    EXPECT_EQ(pad.rumble_high, 65535);

    pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
    tw.step(2);
  }
  // Unplugged while a button and the stick were held: all let go.
  tw.step(2);
  EXPECT_FALSE(Input::gamepad_connected());
  EXPECT_FALSE(Input::get_gamepad_button(GamepadButton::A));
  EXPECT_FLOAT_EQ(Input::get_axis_raw("Vertical"), 0.0f);
}
