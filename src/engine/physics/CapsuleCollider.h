#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's local Y axis: `height` is the full length including both caps
// (a height below 2 × radius makes a sphere). The radius scales by the larger of the X and Z
// scales, the height by the Y scale.
class CapsuleCollider : public Collider {
 public:
  Kind kind() const override { return Kind::Capsule; }
  float radius() const { return radius_; }
  void set_radius(float radius);  // [> 0]
  float height() const { return height_; }
  void set_height(float height);  // [>= 0]
  float world_radius() const;
  // Half the distance between the two cap centres, in world units (0 for a sphere).
  float world_half_segment() const;

  Vec3 closest_point(Vec3 point) const override;
  bool contains_point(Vec3 point) const override;

 protected:
  Bounds compute_bounds() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace engine
