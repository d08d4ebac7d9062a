#pragma once
// The scripted player's hands on a game controller: the left stick walks, the right stick turns
// the view, a button stands for each key and on-screen button of the game (as the game's
// bindings say), and menus are worked as a person works them with a pad: the d-pad moves the
// highlight toward the wanted button, A chooses it.
#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace autoplay {

class PadHands {
 public:
  // How the pad is worked; each null one uses the input layer's gamepad feed (what a backend
  // feeds), a test can press a real device instead. Sticks in -1..1 with y up, triggers 0..1.
  std::function<void(engine::GamepadButton, bool down)> set_button;
  std::function<void(engine::GamepadAxis, float)> set_axis;
  // The pad button that does what a key does (E: interact), and what an on-screen button of the
  // game screen does (by its object name: "PickUpButton"). Other buttons are menu buttons,
  // reached by the highlight.
  std::map<engine::Key, engine::GamepadButton> keys;
  std::map<std::string, engine::GamepadButton> buttons;
  float look_speed = 140.0f;  // degrees per second the game turns the view at full right stick
  float dead_zone = 0.19f;    // share of a stick's travel the game ignores (pushed past it)

  void attach(engine::World& world) { world_ = &world; }

  // Once a frame, before anything is pressed: lifts taps that have been down long enough, and
  // centres the right stick when nothing turned the view since the last frame.
  void tick();
  void release_all();

  // The left stick, for the axes "Vertical" and "Horizontal" (-1..1, as the game reads them).
  void move(float vertical, float horizontal);
  // The right stick, turning the view by `degrees` (x right, y down) over the next frame of
  // `dt` seconds (as far as the stick allows).
  void look(engine::Vec2 degrees, float dt);

  // A button down for two frames, then up (so that a device polled once a frame sees it).
  void tap(engine::GamepadButton b);
  void hold(engine::GamepadButton b);
  void release(engine::GamepadButton b);

  // The pad button for a key or an on-screen button, if the game has one.
  const engine::GamepadButton* for_key(engine::Key k) const;
  const engine::GamepadButton* for_button(const std::string& name) const;

  // One frame of working the menu toward `target` (a selectable): moves the highlight one step
  // toward it, or presses A once it is on it. True in the frame A is pressed.
  bool choose(engine::GameObject& target);

 private:
  void button(engine::GamepadButton b, bool down);
  void axis(engine::GamepadAxis a, float v);
  float pushed(float v) const;  // a stick value the game reads as `v` after its dead zone

  engine::World* world_ = nullptr;
  std::array<int, engine::kGamepadButtonCount> tap_frames_{};  // frames left down, per tapped button
  std::array<bool, engine::kGamepadButtonCount> down_{};
  std::array<float, engine::kGamepadAxisCount> axes_{};
  bool looked_ = false;  // the right stick was set since the last tick
  int menu_wait_ = 0;    // frames until the highlight is looked at again
};

}  // namespace autoplay
