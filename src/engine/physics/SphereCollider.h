#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its radius is scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  Kind kind() const override { return Kind::Sphere; }
  float radius() const { return radius_; }
  void set_radius(float radius);  // [> 0; smaller values are raised to 0.0001]
  float world_radius() const;

  Vec3 closest_point(Vec3 point) const override;
  bool contains_point(Vec3 point) const override;

 protected:
  Bounds compute_bounds() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
