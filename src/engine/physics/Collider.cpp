/*
 * Stores the settings colliders share and passes changes on to the physics service. The service
 * pointer is null until the first on_enable, survives on_disable and is cleared by on_destroy, so
 * a setter called before the first enabling only stores its value.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
  // Normally on_destroy has unregistered already; this covers a collider deleted without it.
  if (physics_) physics_->collider_destroyed(*this);
}

void Collider::set_is_trigger(bool trigger) {
  if (trigger == is_trigger_) return;
  is_trigger_ = trigger;
  shape_changed();
}

void Collider::set_friction(float friction) {
  if (!std::isfinite(friction)) {
    log_error("Collider on '" + game_object().name() + "': friction not changed, the value is not finite");
    return;
  }
  // Clamped before the comparison, so -2 on a collider already at 0 counts as no change.
  friction = friction < 0.0f ? 0.0f : friction;
  if (friction == friction_) return;
  friction_ = friction;
  if (physics_) physics_->collider_friction_changed(*this);
}

void Collider::set_center(Vec3 center) {
  if (center == center_) return;
  center_ = center;
  shape_changed();
}

int Collider::layer() const {
  int l = game_object().layer();
  if (is_trigger_ && l == kDefaultLayer) return kIgnoreRaycastLayer;
  return l;
}

Bounds Collider::bounds() const { return compute_bounds(); }

RigidBody* Collider::attached_rigidbody() const { return physics_ ? physics_->collider_body(*this) : nullptr; }

void Collider::on_enable() {
  if (!physics_) physics_ = &world().service<PhysicsWorld>();
  physics_->collider_enabled(*this);
}

void Collider::on_disable() {
  if (physics_) physics_->collider_disabled(*this);
}

void Collider::on_destroy() {
  if (physics_) physics_->collider_destroyed(*this);
  // Cleared so that the destructor does not report this collider a second time.
  physics_ = nullptr;
}

Vec3 Collider::world_center() const {
  const Transform& t = transform();
  Vec3 offset = center_ * t.lossy_scale();
  // With centre (1,0,0), scale 2 and a quarter turn about y, a controller's offset stays (2,0,0)
  // while another shape's becomes (0,0,-2).
  if (kind() == Kind::Character) return t.position() + offset;
  return t.position() + t.rotation() * offset;
}

// A mirrored scale of -2 still gives a size of 2.
Vec3 Collider::abs_scale() const { return glm::abs(transform().lossy_scale()); }

void Collider::shape_changed() {
  if (physics_) physics_->collider_changed(*this);
}

}  // namespace engine
