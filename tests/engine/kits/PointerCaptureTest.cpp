// Mouse look with a captured pointer: what takes the capture away, what gives it back, and what
// a captured mouse does to the view and to the UI.
#include <functional>

#include "TouchKitFixture.h"

namespace kits_test {
namespace {

class PointerCaptureTest : public TouchKitFixture {
 protected:
  PointerCaptureTest() {
    GameObject& body = tw.create("Player");
    GameObject& cam = tw.create("Camera", &body);
    fpc = &body.add_component<FirstPersonCharacter>();
    fpc->camera = &cam;
    fpc->capture_pointer = true;
    panel = &tw.create("Panel");
    panel->set_active(false);
    fpc->release_for = {Ref<GameObject>(panel)};
    input.set_pointer_capture_available(true);  // a desktop window with a mouse
    tw.step(2);                                 // requested in one frame, in force at the next
  }
  // A left click at the cursor (which a captured mouse does not move).
  void click() {
    input.set_mouse_button(0, true);
    tw.step();
    input.set_mouse_button(0, false);
    tw.step();
  }
  FirstPersonCharacter* fpc = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(PointerCaptureTest, CapturedMouseMovementTurnsTheViewScaledBySensitivityAndInvertY) {
  ASSERT_TRUE(Input::pointer_captured());
  const float per_px = fpc->look_degrees_per_pixel;
  struct Case {
    const char* name;
    float aim, mouse;
    bool invert;
    Vec2 motion;
    float yaw, pitch;  // change, degrees
  } cases[] = {
      {"plain", 1.0f, 1.0f, false, {100.0f, 0.0f}, 100.0f * per_px, 0.0f},
      {"mouse sensitivity doubles", 1.0f, 2.0f, false, {100.0f, 0.0f}, 200.0f * per_px, 0.0f},
      {"aim sensitivity still counts", 0.5f, 2.0f, false, {100.0f, 0.0f}, 100.0f * per_px, 0.0f},
      {"down looks down", 1.0f, 1.0f, false, {0.0f, 40.0f}, 0.0f, 40.0f * per_px},
      {"inverted: down looks up", 1.0f, 1.0f, true, {0.0f, 40.0f}, 0.0f, -40.0f * per_px},
      {"negative sensitivity is none", 1.0f, -3.0f, false, {100.0f, 50.0f}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fpc->set_look(0.0f, 0.0f);
    fpc->aim_sensitivity = c.aim;
    fpc->mouse_sensitivity = c.mouse;
    fpc->invert_y = c.invert;
    input.add_mouse_motion(c.motion);
    tw.step();
    EXPECT_NEAR(fpc->yaw(), c.yaw, 1e-3f);
    EXPECT_NEAR(fpc->pitch(), c.pitch, 1e-3f);
  }
}

TEST_F(PointerCaptureTest, EachReasonToFreeTheCursorLetsGoAndItsEndTakesItBack) {
  struct Case {
    const char* name;
    std::function<void()> free, restore;
  } cases[] = {
      {"Escape, then a click in the view", [this] { input.press_key(Key::Escape); },
       [this] { click(); }},
      {"a pause, then its end", [this] { tw->set_time_scale(0.0f); },
       [this] { tw->set_time_scale(1.0f); }},
      {"a panel, then its closing", [this] { panel->set_active(true); },
       [this] { panel->set_active(false); }},
      {"focus lost, then regained", [this] { input.set_window_focus(false); },
       [this] { input.set_window_focus(true); }},
      {"the character disabled (hidden), then enabled", [this] { fpc->set_enabled(false); },
       [this] { fpc->set_enabled(true); }},
      // Escape opens a pause; its end gives the view back without a click.
      {"Escape into a pause, then its end",
       [this] {
         input.press_key(Key::Escape);
         tw->set_time_scale(0.0f);
       },
       [this] { tw->set_time_scale(1.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Input::pointer_captured());
    c.free();
    tw.step(3);
    EXPECT_FALSE(Input::pointer_captured());
    // A free cursor does not turn the view by moving (only a drag would).
    const float yaw = fpc->yaw();
    input.add_mouse_motion(Vec2(80.0f, 0.0f));
    tw.step();
    EXPECT_FLOAT_EQ(fpc->yaw(), yaw);
    c.restore();
    tw.step(3);
    EXPECT_TRUE(Input::pointer_captured());
  }
}

TEST_F(PointerCaptureTest, AfterEscapeAClickOnTheUiDoesNotRecapture) {
  GameObject* canvas = tw->find("Canvas");
  UiRect& b = ui_element(*canvas, "Resume");
  b.place(Vec2(0.0f), Vec2(100.0f, 100.0f), Vec2(200.0f, 80.0f));
  b.game_object().add_component<Image>();
  Button& button = b.game_object().add_component<Button>();
  int clicks = 0;
  button.on_click.add_listener([&] { ++clicks; });

  input.press_key(Key::Escape);
  tw.step(3);
  ASSERT_FALSE(Input::pointer_captured());
  input.set_mouse_position(Vec2(150.0f, 130.0f));  // on the button
  click();
  tw.step(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Input::pointer_captured()) << "the click was the button's";
  input.set_mouse_position(Vec2(640.0f, 300.0f));  // open view
  click();
  tw.step(2);
  EXPECT_TRUE(Input::pointer_captured());

  // Captured, the left button points at nothing: the button under the old cursor stays unpressed
  // and no drag turns the view, while the button itself still reads down (for shooting).
  input.set_mouse_position(Vec2(150.0f, 130.0f));
  tw.step();
  EXPECT_EQ(Input::mouse_position(), Input::screen_size() * 0.5f) << "a click aims at the crosshair";
  input.set_mouse_button(0, true);
  tw.step();
  EXPECT_TRUE(Input::get_mouse_button(0));
  EXPECT_TRUE(Input::get_button("Fire1"));
  EXPECT_EQ(Input::pointer(kMousePointerId), nullptr);
  input.set_mouse_button(0, false);
  tw.step(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerCaptureTest, NoCaptureWithoutAWindowAndNoneLeftAfterTheCharacter) {
  // Headless or touch-only: the request stands but nothing is captured; drags still turn.
  input.set_pointer_capture_available(false);
  tw.step(2);
  EXPECT_TRUE(Input::pointer_capture_requested());
  EXPECT_FALSE(Input::pointer_captured());
  input.pointer_down(3, Vec2(640.0f, 300.0f));
  tw.step();
  input.pointer_move(3, Vec2(740.0f, 300.0f));
  tw.step();
  input.pointer_up(3);
  tw.step();
  EXPECT_NEAR(fpc->yaw(), 100.0f * fpc->look_degrees_per_pixel, 1e-3f);

  // The character going with its scene takes its request along.
  input.set_pointer_capture_available(true);
  tw.step(2);
  ASSERT_TRUE(Input::pointer_captured());
  destroy(fpc->game_object());
  tw.step(2);
  EXPECT_FALSE(Input::pointer_capture_requested());
  EXPECT_FALSE(Input::pointer_captured());
}

}  // namespace
}  // namespace kits_test
