#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderProxy;
}

// Base of every collider. A collider takes part in physics while it is enabled and its object is
// active in the hierarchy; disabling, deactivating or destroying it removes it from every query
// at once. Its shape follows the object's world transform, scale included (see each shape for
// how scale applies), also when game code moves the object.
//
// Solid colliders on an object with a RigidBody (or under one, on descendants without their own
// body) become part of that body. Others are static geometry; moving them teleports them.
// Trigger colliders never block anything: they report on_trigger_enter/stay/exit instead.
//
// Layers: queries test the object's layer (GameObject::layer()). A trigger collider whose object
// is on the Default layer counts as being on the Ignore Raycast layer (kIgnoreRaycastLayer), so
// trigger volumes stay out of default rays even when asked to hit triggers; give the object any
// other layer to choose otherwise. The object's own layer value is never changed.
class Collider : public Behaviour {
 public:
  enum class Kind { Box, Sphere, Capsule, Mesh, Character };

  ~Collider() override;
  virtual Kind kind() const = 0;

  bool is_trigger() const { return is_trigger_; }
  void set_is_trigger(bool trigger);
  // Surface friction (Bullet's default 0.5). A contact uses the product of its two colliders'
  // values, so 0 on either side slides freely (a walking body that must not drag on floors or stick
  // to walls). A body made of several colliders uses the lowest of theirs. Negative values are
  // taken as 0; a non-finite value logs an error and is ignored. Triggers and rays ignore it.
  float friction() const { return friction_; }
  void set_friction(float friction);
  // Offset of the shape's centre in the object's local space (scaled with the object).
  Vec3 center() const { return center_; }
  void set_center(Vec3 center);

  // The layer queries see (see above), 0..31.
  int layer() const;
  // World-space box around the shape, from the current transform (also while disabled).
  Bounds bounds() const;
  // The rigid body this collider is part of; null for static geometry, triggers, controllers.
  RigidBody* attached_rigidbody() const;
  // The point of the shape nearest to `point` (the point itself when inside). Mesh colliders use
  // their bounds.
  virtual Vec3 closest_point(Vec3 point) const = 0;
  // Whether `point` lies inside the solid shape (never for meshes).
  virtual bool contains_point(Vec3 point) const = 0;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 protected:
  // World placement of the shape's centre: object position plus the scaled, rotated centre.
  Vec3 world_center() const;
  Vec3 abs_scale() const;
  virtual Bounds compute_bounds() const = 0;
  // Subclasses call this whenever a size changes.
  void shape_changed();
  // The physics service while the collider takes part (else null).
  PhysicsWorld* physics() const { return physics_; }

 private:
  friend class PhysicsWorld;
  // What the physics service reads of shapes it does not know by type (character controllers):
  // an upright capsule's world radius and half axis segment, and the velocity of motion made
  // outside the simulation, which collision events report.
  virtual void capsule_extent(float& radius, float& half_segment) const { radius = half_segment = 0.0f; }
  virtual Vec3 own_velocity() const { return Vec3(0.0f); }

  PhysicsWorld* physics_ = nullptr;  // set while registered
  physics_detail::ColliderProxy* proxy_ = nullptr;
  bool is_trigger_ = false;
  float friction_ = 0.5f;
  Vec3 center_{0.0f};
};

}  // namespace engine
