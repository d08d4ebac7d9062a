/*
 * Answers point queries by turning the point into the box's own axes about its world center, where
 * the box is axis-aligned and each axis can be handled alone.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::set_size(Vec3 size) {
  size = glm::max(size, Vec3(0.0001f));
  if (size == size_) return;
  size_ = size;
  shape_changed();
}

Vec3 BoxCollider::world_half_extents() const { return size_ * abs_scale() * 0.5f; }

Vec3 BoxCollider::closest_point(Vec3 point) const {
  Quat r = transform().rotation();
  Vec3 c = world_center();
  Vec3 h = world_half_extents();
  Vec3 local = glm::inverse(r) * (point - c);
  return c + r * glm::clamp(local, -h, h);
}

bool BoxCollider::contains_point(Vec3 point) const {
  Vec3 local = glm::inverse(transform().rotation()) * (point - world_center());
  Vec3 h = world_half_extents();
  return std::abs(local.x) <= h.x && std::abs(local.y) <= h.y && std::abs(local.z) <= h.z;
}

Bounds BoxCollider::compute_bounds() const {
  glm::mat3 m = glm::mat3_cast(transform().rotation());
  Vec3 h = world_half_extents();
  Vec3 e{0.0f};
  // Each world axis sums the absolute reach of the three turned half edges: half extents of 1
  // turned 45 degrees about Y reach 1.41 along X and Z.
  for (int col = 0; col < 3; ++col) e += glm::abs(m[col]) * h[col];
  Vec3 c = world_center();
  return {c - e, c + e};
}

}  // namespace engine
