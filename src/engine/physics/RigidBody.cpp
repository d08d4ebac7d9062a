/*
 * Stands between game code and the physics service: settings are kept here and announced, while
 * velocities and pushes go straight to the simulated body when there is one. The service pointer
 * is fetched at the first enable, survives a disable, and is cleared on destroy, so calls outside
 * that span change only local fields or do nothing. Whether a body is live decides where a
 * velocity is read and written; pushes have no such local store.
 */
#include "engine/physics/RigidBody.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// on_destroy clears the pointer, so this notifies the service only when the component dies without
// having gone through on_destroy.
RigidBody::~RigidBody() {
  if (physics_) physics_->body_destroyed(*this);
}

void RigidBody::on_enable() {
  if (!physics_) physics_ = &world().service<PhysicsWorld>();
  physics_->body_enabled(*this);
}

void RigidBody::on_disable() {
  if (physics_) physics_->body_disabled(*this);
}

void RigidBody::on_destroy() {
  if (physics_) physics_->body_destroyed(*this);
  physics_ = nullptr;
}

void RigidBody::set_mass(float mass) {
  // Zero, negative, NaN and infinite masses all become 0.0001. Clamping comes before the
  // comparison, so set_mass(-1) after set_mass(0) counts as no change.
  mass = (std::isfinite(mass) && mass > 0.0001f) ? mass : 0.0001f;
  if (mass == mass_) return;
  // The field is set before the service is told, so body_changed finds the new value; the other
  // setters keep the same order.
  mass_ = mass;
  if (physics_) physics_->body_changed(*this);
}

void RigidBody::set_is_kinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (physics_) physics_->body_changed(*this);
}

void RigidBody::set_use_gravity(bool use) {
  if (use == use_gravity_) return;
  use_gravity_ = use;
  if (physics_) physics_->body_changed(*this);
}

void RigidBody::set_freeze_rotation(bool freeze) {
  if (freeze == freeze_rotation_) return;
  freeze_rotation_ = freeze;
  if (physics_) physics_->body_changed(*this);
}

void RigidBody::hash_state(StateHasher& h) const {
  h.add(kinematic_);
  h.add(use_gravity_);
  // Read through the accessors, so a live body contributes its simulated velocity and any other
  // body its pending one.
  h.add(velocity());
  h.add(angular_velocity());
  h.add(is_sleeping());
}

Vec3 RigidBody::velocity() const {
  // The flag picks the kind of velocity: false for linear, true for angular.
  if (physics_ && physics_->body_live(*this)) return physics_->body_velocity(*this, false);
  return pending_velocity_;
}

Vec3 RigidBody::angular_velocity() const {
  if (physics_ && physics_->body_live(*this)) return physics_->body_velocity(*this, true);
  return pending_angular_;
}

namespace {
bool check(const RigidBody& b, Vec3 v, const char* what) {
  if (is_finite(v)) return true;
  log_error("RigidBody on '" + b.game_object().name() + "': " + what + " ignored, the value is not finite");
  return false;
}
}  // namespace

void RigidBody::set_velocity(Vec3 v) {
  if (!check(*this, v, "velocity")) return;
  if (physics_ && physics_->body_live(*this)) {
    physics_->set_body_velocity(*this, v, false);
  } else {
    pending_velocity_ = v;
  }
}

void RigidBody::set_angular_velocity(Vec3 w) {
  if (!check(*this, w, "angular velocity")) return;
  if (physics_ && physics_->body_live(*this)) {
    physics_->set_body_velocity(*this, w, true);
  } else {
    pending_angular_ = w;
  }
}

void RigidBody::add_force(Vec3 force, ForceMode mode) {
  if (!check(*this, force, "force")) return;
  // Unlike a velocity, a force is dropped when the body is not live. The null pointer means that
  // no point of application is given.
  if (physics_ && physics_->body_live(*this)) physics_->body_push(*this, force, mode, false, nullptr);
}

void RigidBody::add_torque(Vec3 torque, ForceMode mode) {
  if (!check(*this, torque, "torque")) return;
  if (physics_ && physics_->body_live(*this)) physics_->body_push(*this, torque, mode, true, nullptr);
}

void RigidBody::add_explosion_force(float power, Vec3 center, float radius, float upward_modifier, ForceMode mode) {
  if (!std::isfinite(power) || !std::isfinite(radius) || !std::isfinite(upward_modifier) || !is_finite(center)) {
    log_error("RigidBody on '" + game_object().name() + "': explosion ignored, a value is not finite");
    return;
  }
  if (!physics_ || !physics_->body_live(*this) || kinematic_) return;
  // Nearest point of the body's own colliders (the body position when it has none).
  Vec3 nearest = transform().position();
  // Negative means no collider has been measured yet, since a real distance is at least 0.
  float best = -1.0f;
  for (Collider* c : game_object().get_components_in_children<Collider>()) {
    // A collider further down may belong to another body, so only solid, active ones attached to
    // this body count.
    if (!c->is_active_and_enabled() || c->is_trigger() || c->attached_rigidbody() != this) continue;
    Vec3 p = c->closest_point(center);
    float d = distance(p, center);
    if (best < 0.0f || d < best) {
      best = d;
      nearest = p;
    }
  }
  float d = distance(nearest, center);
  float scale = 1.0f;
  if (radius > 0.0f) {
    if (d > radius) return;
    // Linear falloff: with radius 4, a distance of 1 gives 0.75 and a distance of 4 gives 0.
    scale = 1.0f - d / radius;
  }
  // Only the direction uses the lowered origin; the falloff above used the real centre. With
  // centre (0,0,0), modifier 4 and nearest point (3,0,0), the direction is (3,4,0) / 5 =
  // (0.6,0.8,0).
  Vec3 origin = center - Vec3(0.0f, upward_modifier, 0.0f);
  Vec3 dir = nearest - origin;
  float len = glm::length(dir);
  // When the nearest point coincides with the origin there is no direction to normalise, so the
  // push goes straight up instead of dividing by zero.
  dir = len > 1e-6f ? dir / len : kUp;
  Vec3 push = dir * (power * scale);
  physics_->body_push(*this, push, mode, false, &nearest);
}

bool RigidBody::is_sleeping() const { return physics_ && physics_->body_sleeping(*this); }
void RigidBody::wake_up() {
  if (physics_) physics_->body_activate(*this, true);
}
void RigidBody::sleep() {
  if (physics_) physics_->body_activate(*this, false);
}

}  // namespace engine
