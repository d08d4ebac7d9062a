#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// Which sides touched something during the last move().
enum CollisionFlags : uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1u << 0,
  kCollidedAbove = 1u << 1,
  kCollidedBelow = 1u << 2,
};

// An upright capsule moved only by move(): it slides along walls, climbs steps up to
// `step_offset`, walks slopes up to `slope_limit` and is blocked by everything solid (static
// geometry, bodies, other controllers). It is not moved by gravity on its own: pass the fall in
// the delta. Other colliders see it as a solid capsule, and triggers report it like any collider.
// The capsule never turns with the object; `height` and `radius` scale like a CapsuleCollider's,
// and the centre offset is scaled but not rotated.
class CharacterController : public Collider {
 public:
  Kind kind() const override { return Kind::Character; }

  float height() const { return height_; }
  // Keeps the centre where it is: the capsule shrinks or grows at both ends. [>= 0]
  void set_height(float height);
  float radius() const { return radius_; }
  void set_radius(float radius);  // [> 0]
  float step_offset() const { return step_offset_; }
  void set_step_offset(float offset) { step_offset_ = offset < 0.0f ? 0.0f : offset; }
  float slope_limit() const { return slope_limit_; }  // degrees
  void set_slope_limit(float degrees) { slope_limit_ = degrees; }
  // Gap kept between the capsule and what it touches (m).
  float skin_width() const { return skin_width_; }
  void set_skin_width(float width) { skin_width_ = width < 0.0001f ? 0.0001f : width; }

  // Moves by `delta` (world units, the full displacement for this call) and returns what was
  // touched. A disabled or inactive controller does not move; a non-finite delta logs an error.
  uint32_t move(Vec3 delta);
  // Displacement of the last move divided by the frame (or fixed-step) time it was made in.
  Vec3 velocity() const { return velocity_; }
  // The last move touched ground below.
  bool is_grounded() const { return (flags_ & kCollidedBelow) != 0; }
  uint32_t collision_flags() const { return flags_; }

  Vec3 closest_point(Vec3 point) const override;
  bool contains_point(Vec3 point) const override;
  void hash_state(StateHasher& h) const override;
  float world_radius() const;
  float world_half_segment() const;
  // Centre of the capsule in world space.
  Vec3 capsule_center() const { return world_center(); }

 protected:
  Bounds compute_bounds() const override;

 private:
  struct MoveState;
  void capsule_extent(float& radius, float& half_segment) const override {
    radius = world_radius();
    half_segment = world_half_segment();
  }
  Vec3 own_velocity() const override { return velocity_; }
  float height_ = 2.0f;
  float radius_ = 0.5f;
  float step_offset_ = 0.3f;
  float slope_limit_ = 45.0f;
  float skin_width_ = 0.02f;
  Vec3 velocity_{0.0f};
  uint32_t flags_ = kCollidedNone;
};

}  // namespace engine
