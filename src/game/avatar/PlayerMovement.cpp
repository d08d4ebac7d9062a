#include "game/avatar/PlayerMovement.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/avatar/MissingReference.h"

using namespace engine;

namespace {

// Unit vector along `v`, or zero when `v` has no usable length (never NaN).
Vec3 direction_or_zero(Vec3 v) {
  float len = glm::length(v);
  return (std::isfinite(len) && len > 1e-6f) ? v / len : Vec3(0.0f);
}

Vec3 clamp_length(Vec3 v, float max_length) {
  float limit = max_length > 0.0f ? max_length : 0.0f;
  float len = glm::length(v);
  return len > limit ? v * (limit / len) : v;
}

}  // namespace

void PlayerMovement::start() {
  RigidBody* rb = get_component<RigidBody>();
  body = rb;
  if (!reference_present(rb != nullptr, bodyMissingLogged, "PlayerMovement", *this, "no RigidBody on the object",
                         "it does not move the body"))
    return;
  rb->set_freeze_rotation(true);
  rb->set_use_gravity(false);
}

void PlayerMovement::update() {
  if (!jump) jump = Input::get_button_down("Jump");
}

Quat PlayerMovement::UprightTarget(Vec3 down) const {
  const Transform& t = transform();
  // The target looks along Gravity × the body's right axis, which keeps the heading. That product
  // vanishes when the right axis lies along gravity (gravity turned to ±x with the body facing
  // +z): then the forward axis with its gravity part taken out keeps the heading instead, or, were
  // that zero too, the up axis.
  Vec3 forward = glm::cross(down, t.right());
  if (glm::length(forward) < 1e-4f) forward = t.forward() - down * glm::dot(t.forward(), down);
  if (glm::length(forward) < 1e-4f) forward = t.up() - down * glm::dot(t.up(), down);
  if (glm::length(forward) < 1e-4f) return t.rotation();
  return quat_look_rotation(forward, -down);
}

void PlayerMovement::fixed_update() {
  RigidBody* rb = body.get();
  if (!rb) {
    jump = false;
    return;
  }
  Transform& t = transform();
  float g = glm::length(Gravity);
  bool has_gravity = is_finite(Gravity) && std::isfinite(g) && g > 1e-6f;
  reference_present(has_gravity, gravityZeroLogged, "PlayerMovement", *this, "Gravity is zero or not finite",
                    "the ground test, the upright turn and the gravity force are skipped");

  // Ground test and upright alignment, both against gravity.
  grounded_ = false;
  if (has_gravity) {
    Vec3 down = Gravity / g;
    if (GroundHeight > 0.0f && std::isfinite(GroundHeight))
      grounded_ = world().service<PhysicsWorld>().raycast(Ray{t.position(), down}, GroundHeight).has_value();
    Quat now = t.rotation();
    Quat turned = glm::slerp(now, UprightTarget(down), clamp01(RotationRate));
    // Upright already (to about a millionth of a radian): leave the transform untouched, so that
    // physics has no pose to mirror for a body at rest.
    if (glm::length(turned - now) > 1e-6f && glm::length(turned + now) > 1e-6f) t.set_rotation(turned);
  }

  // Steering towards the stick's velocity, in the body's frame.
  GameObject* look = LookTransform.get();
  if (reference_present(look != nullptr, lookMissingLogged, "PlayerMovement", *this, "LookTransform is not set",
                        "walking and jumping are skipped")) {
    Vec3 up = t.up();
    Vec3 forward = direction_or_zero(glm::cross(up, -look->transform().right()));
    Vec3 right = direction_or_zero(glm::cross(up, look->transform().forward()));
    Vec3 wanted = (forward * Input::get_axis("Vertical") + right * Input::get_axis("Horizontal")) * Velocity;

    Quat to_local = glm::inverse(t.rotation());
    Vec3 velocity = to_local * rb->velocity();
    Vec3 change = clamp_length(to_local * wanted - velocity, grounded_ ? GroundControl : AirControl);
    change.y = (grounded_ && jump) ? JumpVelocity - velocity.y : 0.0f;
    Vec3 world_change = t.rotation() * change;
    if (is_finite(world_change)) rb->add_force(world_change, ForceMode::VelocityChange);
  }

  if (has_gravity) rb->add_force(Gravity * rb->mass(), ForceMode::Force);
  jump = false;
}
