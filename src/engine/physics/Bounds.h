#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  bool intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  // Grows the box to take in `p`.
  void encapsulate(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

}  // namespace engine
