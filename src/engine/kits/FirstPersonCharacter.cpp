#include "engine/kits/FirstPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"

namespace engine {

Ref<FirstPersonCharacter> FirstPersonCharacter::current_;

struct FirstPersonCharacterStatics {
  static void reset() { FirstPersonCharacter::current_.reset(); }
};
HE_STATICS_RESET({ FirstPersonCharacterStatics::reset(); });

namespace {

constexpr float kReferenceHeight = 720.0f;
// Rise between two walks (world units) that counts as a lift by another caller.
constexpr float kLiftEpsilon = 1e-4f;

float signed_angle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  float len = glm::length(v);
  return len > 1e-6f ? v / len : Vec3(0.0f);
}

}  // namespace

void FirstPersonCharacter::awake() {
  yaw_ = signed_angle(transform().euler_angles().y);
  if (GameObject* cam = camera.get()) pitch_ = signed_angle(cam->transform().local_euler_angles().x);
}

void FirstPersonCharacter::on_enable() { current_.reset(this); }

void FirstPersonCharacter::on_disable() {
  if (current_.get() == this) current_.reset();
  if (capture_pointer) Input::request_pointer_capture(false);
}

void FirstPersonCharacter::on_destroy() {
  if (current_.get() == this) current_.reset();
}

bool FirstPersonCharacter::capture_blocked() const {
  if (world().time_scale() <= 0.0f || !Input::window_focused()) return true;
  for (const Ref<GameObject>& panel : release_for)
    if (GameObject* o = panel.get(); o && o->active_in_hierarchy()) return true;
  return false;
}

void FirstPersonCharacter::update_capture() {
  if (!capture_pointer) return;
  const bool blocked = capture_blocked();
  // Escape frees the cursor; whatever Escape opens (a pause) still sees the key.
  if (Input::pointer_captured() && Input::back_pressed()) let_go_ = true;
  // A pause or panel that closes hands the view back to the mouse.
  if (was_blocked_ && !blocked) let_go_ = false;
  // A click in the view that no UI took (the UI claims its pointers before updates run).
  if (let_go_ && !blocked && Input::get_mouse_button_down(0) && !Input::is_pointer_claimed(kMousePointerId))
    let_go_ = false;
  was_blocked_ = blocked;
  Input::request_pointer_capture(!blocked && !let_go_);
}

void FirstPersonCharacter::look(Vec2 pixels) {
  if (pixels == Vec2(0.0f) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
  float screen_h = std::max(Input::screen_size().y, 1.0f);
  float k = look_degrees_per_pixel * std::max(aim_sensitivity, 0.0f) * (kReferenceHeight / screen_h);
  float dyaw = pixels.x * k;
  float dpitch = pixels.y * k * (invert_y ? -1.0f : 1.0f);
  // Yaw about the world up axis, from wherever the body is turned now.
  if (dyaw != 0.0f) transform().set_rotation(glm::angleAxis(glm::radians(dyaw), kUp) * transform().rotation());
  yaw_ = signed_angle(transform().euler_angles().y);
  if (GameObject* cam = camera.get()) {
    Vec3 e = cam->transform().local_euler_angles();
    float p = std::clamp(signed_angle(e.x) + dpitch, min_pitch, max_pitch);
    cam->transform().set_local_euler_angles(Vec3(p, e.y, e.z));
    pitch_ = p;
  }
}

void FirstPersonCharacter::set_look(float yaw, float pitch) {
  transform().set_rotation(quat_from_euler(Vec3(0.0f, yaw, 0.0f)));
  yaw_ = signed_angle(yaw);
  pitch_ = std::clamp(pitch, min_pitch, max_pitch);
  if (GameObject* cam = camera.get()) {
    Vec3 e = cam->transform().local_euler_angles();
    cam->transform().set_local_euler_angles(Vec3(pitch_, e.y, e.z));
  }
}

void FirstPersonCharacter::update() {
  World& w = world();
  update_capture();
  // A paused game (time scale 0) neither turns nor walks.
  if (w.time_scale() <= 0.0f) return;

  // Look: drags of pointers nothing claimed (the UI and the stick claim theirs).
  const bool captured = capture_pointer && Input::pointer_captured();
  const bool raw_mouse = mouse_look || captured;
  Vec2 drag(0.0f);
  for (const Pointer& p : Input::pointers()) {
    if (p.phase != PointerPhase::Moved || Input::is_pointer_claimed(p.id)) continue;
    if (raw_mouse && p.is_mouse()) continue;  // counted in the mouse movement below
    drag += p.delta;
  }
  if (captured) {
    drag += Input::mouse_delta() * std::max(mouse_sensitivity, 0.0f);
  } else if (mouse_look) {
    drag += Input::mouse_delta();
  }
  look(drag);
  if (pad_look_speed > 0.0f && Input::gamepad_connected()) {
    // The stick turns at a rate, not by a distance: degrees = speed × time, turned into the
    // pixels that look() scales back (so aim sensitivity and invert-Y act the same).
    const Vec2 stick(Input::get_gamepad_axis(GamepadAxis::RightX), -Input::get_gamepad_axis(GamepadAxis::RightY));
    const float screen_h = std::max(Input::screen_size().y, 1.0f);
    const float px_per_degree = screen_h / (kReferenceHeight * std::max(look_degrees_per_pixel, 1e-6f));
    if (stick != Vec2(0.0f)) look(stick * (pad_look_speed * w.dt() * px_per_degree));
  }

  // Walk along the body's flattened forward and right.
  Vec2 in(Input::get_axis(horizontal_axis), Input::get_axis(vertical_axis));
  float len = glm::length(in);
  if (len > 1.0f) in /= len;
  float dt = w.dt();
  Vec3 step = (flat(transform().right()) * in.x + flat(transform().forward()) * in.y) * walk_speed * dt;

  CharacterController* cc = get_component<CharacterController>();
  if (cc && cc->is_active_and_enabled()) {
    // Raised by another caller since the last walk: no fall speed while lifted (it would soon
    // outrun the lift), and none of the grounded push either.
    const bool lifted = has_walked_ && transform().position().y > walked_y_ + kLiftEpsilon;
    if (lifted) {
      vertical_speed_ = std::max(vertical_speed_, 0.0f);
    } else {
      vertical_speed_ -= gravity * dt;
    }
    uint32_t flags = cc->move(step + kUp * (vertical_speed_ * dt));
    // Grounded: keep a small downward push so the next move still finds the ground.
    if ((flags & kCollidedBelow) && vertical_speed_ < 0.0f) vertical_speed_ = -2.0f;
    if ((flags & kCollidedAbove) && vertical_speed_ > 0.0f) vertical_speed_ = 0.0f;
    walked_y_ = transform().position().y;
    has_walked_ = true;
  } else {
    has_walked_ = false;
    if (step != Vec3(0.0f)) transform().translate(step);
  }
}

}  // namespace engine
