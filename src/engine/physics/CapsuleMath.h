#pragma once
// Capsule helpers shared by CapsuleCollider and CharacterController (no physics library here).
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine::physics_detail {

inline Vec3 closest_on_segment(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0.0f) return a;
  float t = clamp01(glm::dot(p - a, ab) / len2);
  return a + ab * t;
}

// Capsule from `a` to `b` (cap centres) with radius `r`.
inline Vec3 capsule_closest_point(Vec3 a, Vec3 b, float r, Vec3 p) {
  Vec3 s = closest_on_segment(a, b, p);
  Vec3 d = p - s;
  float len = glm::length(d);
  if (len <= r) return p;
  return s + d / len * r;
}

inline bool capsule_contains(Vec3 a, Vec3 b, float r, Vec3 p) {
  Vec3 d = p - closest_on_segment(a, b, p);
  return glm::dot(d, d) <= r * r;
}

inline Bounds capsule_bounds(Vec3 a, Vec3 b, float r) {
  return {glm::min(a, b) - Vec3(r), glm::max(a, b) + Vec3(r)};
}

}  // namespace engine::physics_detail
