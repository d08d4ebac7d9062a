// The game screen's shortcuts: an action clicks its button by any of its bindings or a pulled
// trigger (once per pull), and emulated keys are held for the components that read keys.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "scenes/CaptureRumble.h"
#include "scenes/GameBindings.h"
#include "state/Preferences.h"
#include "scenes/HudShortcuts.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
namespace gb = scenes::game_bindings;

struct HudShortcutsTest : ::testing::Test {
  HudShortcutsTest() : input(tw->service<Input>()) {
    GameObject& canvas = tw.create("Canvas");
    canvas.add_component<Canvas>();
    UiRect& r = ui_element(canvas, "PickUp");
    r.game_object().add_component<Image>();
    Button& b = r.game_object().add_component<Button>();
    b.on_click.add_listener([this] { ++clicks; });
    keys = &canvas.add_component<scenes::HudShortcuts>();
    keys->table = gb::defaults();
    keys->bindings = {{Key::Q, {Ref<Button>(b)}, gb::kPickUp, static_cast<int>(GamepadAxis::LeftTrigger)}};
    keys->emulated = {{gb::kInteract, Key::E}};
    input.set_gamepad_connected(true);
    tw.step();
  }
  testing_support::TestWorld tw;
  Input& input;
  scenes::HudShortcuts* keys = nullptr;
  int clicks = 0;
};

TEST_F(HudShortcutsTest, EachBindingAndATriggerPullClickOnce) {
  struct Case {
    const char* name;
    std::function<void()> go;
    int clicks;
  } cases[] = {
      {"Q", [&] { input.press_key(Key::Q); }, 1},
      {"pad X", [&] { input.set_gamepad_button(GamepadButton::X, true); }, 1},
      {"trigger held ten frames", [&] { input.set_gamepad_axis(GamepadAxis::LeftTrigger, 0.9f); }, 1},
      {"trigger barely touched", [&] { input.set_gamepad_axis(GamepadAxis::LeftTrigger, 0.3f); }, 0},
      {"another key", [&] { input.press_key(Key::G); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    c.go();
    tw.step(10);
    EXPECT_EQ(clicks, c.clicks);
    input.set_gamepad_button(GamepadButton::X, false);
    input.set_gamepad_axis(GamepadAxis::LeftTrigger, 0.0f);
    tw.step(2);
  }
  // Rebound to G: Q no longer clicks.
  keys->table.rebind(gb::kPickUp, 0, Binding::key(Key::G));
  clicks = 0;
  input.press_key(Key::Q);
  tw.step(3);
  input.press_key(Key::G);
  tw.step(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(HudShortcutsTest, AnEmulatedKeyIsHeldWhileItsActionIsAndOnlyThen) {
  // Bound to its own key (the default): nothing is emulated, E is just E.
  input.hold_key(Key::E);
  tw.step(2);
  EXPECT_TRUE(Input::get_key(Key::E));
  input.release_key(Key::E);
  tw.step(2);
  EXPECT_FALSE(Input::get_key(Key::E));

  // Interact on the pad's A: holding A holds E for the components that read E.
  input.set_gamepad_button(GamepadButton::A, true);
  tw.step(3);
  EXPECT_TRUE(Input::get_key(Key::E));
  input.set_gamepad_button(GamepadButton::A, false);
  tw.step(3);
  EXPECT_FALSE(Input::get_key(Key::E));

  // A touch zone's hold of the same virtual key is not undone by the shortcuts' idle frames.
  Input::set_virtual_key(Key::E, true);
  tw.step(3);
  EXPECT_TRUE(Input::get_key(Key::E));
  Input::set_virtual_key(Key::E, false);
  tw.step(2);
}

}  // namespace

namespace {

TEST(CaptureRumble, ShakesThePadOnALostDayAndOnGameOverOnly) {
  testing_support::TestWorld tw;
  Input& input = tw->service<Input>();
  input.set_gamepad_connected(true);
  GameObject& over = tw.create("GameOver");
  over.set_active(false);
  GameObject& player = tw.create("Player");
  player.add_component<scenes::CaptureRumble>().gameOver = over;
  tw.step(2);
  struct Case {
    const char* name;
    std::function<void()> go;
    bool rumbles;
  } cases[] = {
      {"nothing happens", [] {}, false},
      {"a day is lost", [] { Preferences::Instance().CurrentDays(Preferences::Instance().CurrentDays() + 1); }, true},
      {"the game-over panel comes up", [&] { over.set_active(true); }, true},
      {"it stays up", [] {}, false},
      {"the days start again (a new play)", [] { Preferences::Instance().CurrentDays(0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.take_rumble();
    c.go();
    tw.step();
    EXPECT_EQ(input.take_rumble().has_value(), c.rumbles);
  }
}

}  // namespace
