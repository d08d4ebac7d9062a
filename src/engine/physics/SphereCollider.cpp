/*
 * Keeps a sphere's local radius and answers point and bounds queries in world space, working out
 * the scaled radius and centre anew on each call.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::set_radius(float radius) {
  radius = radius < 0.0001f ? 0.0001f : radius;
  // An unchanged radius returns early, so shape_changed() runs only for a real change.
  if (radius == radius_) return;
  radius_ = radius;
  shape_changed();
}

float SphereCollider::world_radius() const {
  Vec3 s = abs_scale();
  return radius_ * std::max(s.x, std::max(s.y, s.z));
}

Vec3 SphereCollider::closest_point(Vec3 point) const {
  Vec3 c = world_center();
  Vec3 d = point - c;
  float len = glm::length(d);
  float r = world_radius();
  // Also keeps a point at the centre, where len is 0, from reaching the division below.
  if (len <= r) return point;
  return c + d / len * r;
}

bool SphereCollider::contains_point(Vec3 point) const {
  float r = world_radius();
  Vec3 d = point - world_center();
  return glm::dot(d, d) <= r * r;
}

Bounds SphereCollider::compute_bounds() const {
  Vec3 c = world_center();
  Vec3 r(world_radius());
  return {c - r, c + r};
}

}  // namespace engine
