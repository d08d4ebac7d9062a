/*
 * Reduces the capsule to a world-space segment between its cap centers plus a radius, worked out
 * from the current transform on each query, and hands these to the shared capsule helpers.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/CapsuleMath.h"

namespace engine {

using physics_detail::capsule_bounds;
using physics_detail::capsule_closest_point;
using physics_detail::capsule_contains;

void CapsuleCollider::set_radius(float radius) {
  radius = radius < 0.0001f ? 0.0001f : radius;
  if (radius == radius_) return;
  radius_ = radius;
  shape_changed();
}

void CapsuleCollider::set_height(float height) {
  height = height < 0.0f ? 0.0f : height;
  if (height == height_) return;
  height_ = height;
  shape_changed();
}

float CapsuleCollider::world_radius() const {
  Vec3 s = abs_scale();
  return radius_ * std::max(s.x, s.z);
}

float CapsuleCollider::world_half_segment() const {
  float h = height_ * abs_scale().y;
  // The height includes the caps, so one radius comes off each half: the default 2.0 and 0.5 at
  // unit scale give 1.0 - 0.5 = 0.5. With an X scale of 3 the radius grows to 1.5, and the clamp
  // turns -0.5 into 0, a sphere.
  return std::max(0.0f, h * 0.5f - world_radius());
}

namespace {
void ends(const CapsuleCollider& c, Vec3 center, Vec3& a, Vec3& b) {
  Vec3 axis = c.transform().rotation() * Vec3(0.0f, c.world_half_segment(), 0.0f);
  a = center - axis;
  b = center + axis;
}
}  // namespace

Vec3 CapsuleCollider::closest_point(Vec3 point) const {
  Vec3 a, b;
  ends(*this, world_center(), a, b);
  return capsule_closest_point(a, b, world_radius(), point);
}

bool CapsuleCollider::contains_point(Vec3 point) const {
  Vec3 a, b;
  ends(*this, world_center(), a, b);
  return capsule_contains(a, b, world_radius(), point);
}

Bounds CapsuleCollider::compute_bounds() const {
  Vec3 a, b;
  ends(*this, world_center(), a, b);
  return capsule_bounds(a, b, world_radius());
}

}  // namespace engine
