#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths, local units), turned with the object and scaled per axis.
class BoxCollider : public Collider {
 public:
  Kind kind() const override { return Kind::Box; }
  Vec3 size() const { return size_; }
  void set_size(Vec3 size);  // [each > 0; smaller values are raised to 0.0001]
  // Half edge lengths in world units.
  Vec3 world_half_extents() const;

  Vec3 closest_point(Vec3 point) const override;
  bool contains_point(Vec3 point) const override;

 protected:
  Bounds compute_bounds() const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace engine
