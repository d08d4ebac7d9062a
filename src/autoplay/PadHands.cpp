/*
 * Turns requests to walk, look, press and work a menu into gamepad button and stick states. They
 * pass through button() and axis(), which remember the last state and pass on only changes, to a
 * callback if one is set and otherwise to the input layer. Taps and looks last over frames, so
 * tick() has to run once a frame ahead of new requests to end them. choose() builds on tap() and
 * needs many calls to reach a menu button.
 */
#include "autoplay/PadHands.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiRect.h"

namespace autoplay {

using namespace engine;

namespace {

constexpr int kTapFrames = 2;
// Frames between two looks at the highlight: a tap, the frame it is seen in, and one to settle.
constexpr int kMenuPause = 4;

size_t index_of(GamepadButton b) { return static_cast<size_t>(b); }
size_t index_of(GamepadAxis a) { return static_cast<size_t>(a); }

}  // namespace

// Before attach() nothing is sent or remembered, so a press made then is lost rather than sent
// later.
void PadHands::button(GamepadButton b, bool down) {
  if (!world_ || b >= GamepadButton::Count || down_[index_of(b)] == down) return;
  down_[index_of(b)] = down;
  if (set_button) {
    set_button(b, down);
    return;
  }
  Input& in = world_->service<Input>();
  if (!Input::gamepad_connected()) in.set_gamepad_connected(true);
  in.set_gamepad_button(b, down);
}

void PadHands::axis(GamepadAxis a, float v) {
  if (!world_ || a >= GamepadAxis::Count || axes_[index_of(a)] == v) return;
  axes_[index_of(a)] = v;
  if (set_axis) {
    set_axis(a, v);
    return;
  }
  Input& in = world_->service<Input>();
  if (!Input::gamepad_connected()) in.set_gamepad_connected(true);
  in.set_gamepad_axis(a, v);
}

// Starts the travel at the edge of the dead zone: with 0.19, a wanted 0.5 becomes 0.19 + 0.81 *
// 0.5 = 0.595. Tiny values give 0, or they would jump to 0.19.
float PadHands::pushed(float v) const {
  const float m = std::min(std::abs(v), 1.0f);
  if (m < 1e-4f) return 0.0f;
  return std::copysign(std::min(1.0f, dead_zone + (1.0f - dead_zone) * m), v);
}

// A tap counts 2, then 1, then 0 here, so it lifts on the second tick after the press.
void PadHands::tick() {
  for (size_t i = 0; i < tap_frames_.size(); ++i) {
    if (tap_frames_[i] == 0) continue;
    if (--tap_frames_[i] == 0) button(static_cast<GamepadButton>(i), false);
  }
  if (!looked_) {
    axis(GamepadAxis::RightX, 0.0f);
    axis(GamepadAxis::RightY, 0.0f);
  }
  looked_ = false;
}

void PadHands::release_all() {
  for (size_t i = 0; i < down_.size(); ++i) button(static_cast<GamepadButton>(i), false);
  tap_frames_.fill(0);
  for (size_t i = 0; i < axes_.size(); ++i) axis(static_cast<GamepadAxis>(i), 0.0f);
  menu_wait_ = 0;
}

void PadHands::move(float vertical, float horizontal) {
  axis(GamepadAxis::LeftY, pushed(vertical));
  axis(GamepadAxis::LeftX, pushed(horizontal));
}

// At 140 degrees per second and a dt of 0.02, full stick turns 2.8 degrees, so 1.4 asks for half.
// A larger turn is cut to full stick, leaving the caller to ask again. The floor on `full` avoids
// dividing by zero when dt is 0.
void PadHands::look(Vec2 degrees, float dt) {
  // The game turns by stick × speed × frame time; y down on the view is the stick pulled back.
  const float full = std::max(look_speed * dt, 1e-6f);
  axis(GamepadAxis::RightX, pushed(std::clamp(degrees.x / full, -1.0f, 1.0f)));
  axis(GamepadAxis::RightY, pushed(std::clamp(-degrees.y / full, -1.0f, 1.0f)));
  looked_ = true;
}

// Tapping a button that is already down sends no new press; it only restarts the count.
void PadHands::tap(GamepadButton b) {
  if (b >= GamepadButton::Count) return;
  button(b, true);
  tap_frames_[index_of(b)] = kTapFrames;
}

void PadHands::hold(GamepadButton b) {
  if (b >= GamepadButton::Count) return;
  // Drops a tap still counting, or tick() would lift the held button.
  tap_frames_[index_of(b)] = 0;
  button(b, true);
}

void PadHands::release(GamepadButton b) {
  if (b >= GamepadButton::Count) return;
  tap_frames_[index_of(b)] = 0;
  button(b, false);
}

const GamepadButton* PadHands::for_key(Key k) const {
  auto it = keys.find(k);
  return it == keys.end() ? nullptr : &it->second;
}

const GamepadButton* PadHands::for_button(const std::string& name) const {
  auto it = buttons.find(name);
  return it == buttons.end() ? nullptr : &it->second;
}

bool PadHands::choose(GameObject& target) {
  if (!world_) return false;
  if (menu_wait_ > 0) {
    --menu_wait_;
    return false;
  }
  Selectable* wanted = target.get_component<Selectable>();
  if (!wanted || !wanted->navigable()) return false;
  // The next four calls only count down and the fifth looks again, so the highlight has moved
  // before another step is chosen.
  menu_wait_ = kMenuPause;
  Selectable* on = world_->service<UiNavigation>().focused();
  if (on == wanted) {
    tap(GamepadButton::A);
    return true;
  }
  // One step of the d-pad from the highlighted button toward the wanted one, along the way it
  // lies the furthest (screen y grows downward). No highlight yet: the first step shows it.
  const ScreenRect to = ui_screen_rect(target);
  // With no highlight both distances are 0, and the tie below goes to the vertical, so the first
  // step is down.
  const ScreenRect from = on ? ui_screen_rect(on->game_object()) : to;
  const float dx = (to.x + to.width * 0.5f) - (from.x + from.width * 0.5f);
  const float dy = (to.y + to.height * 0.5f) - (from.y + from.height * 0.5f);
  if (std::abs(dy) >= std::abs(dx))
    tap(dy >= 0.0f ? GamepadButton::DpadDown : GamepadButton::DpadUp);
  else
    tap(dx > 0.0f ? GamepadButton::DpadRight : GamepadButton::DpadLeft);
  return false;
}

}  // namespace autoplay
