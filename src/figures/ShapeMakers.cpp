/*
 * Fills in shape descriptions, setting only the fields that a kind needs and leaving the others at
 * their defaults; no geometry is made here.
 */
#include "figures/ShapeMakers.h"

#include <algorithm>
#include <utility>

namespace figures::shapes {

Shape box(Vec3 size, float bevel) {
  Shape s;
  s.kind = ShapeKind::Box, s.size = size, s.bevel = bevel;
  return s;
}
Shape ellipsoid(Vec3 radii) {
  Shape s;
  s.kind = ShapeKind::Ellipsoid, s.size = radii;
  return s;
}
Shape capsule(float r, float length) {
  Shape s;
  // The length includes both round ends, so it can't be less than the diameter: radius 0.05 with
  // length 0.06 becomes 0.10.
  s.kind = ShapeKind::Capsule, s.radius = r, s.length = std::max(length, 2.0f * r);
  return s;
}
Shape lathe(std::vector<Vec2> profile) {
  Shape s;
  s.kind = ShapeKind::Lathe, s.profile = std::move(profile);
  return s;
}
Shape tube(std::vector<Vec3> path, float r, bool closed) {
  Shape s;
  s.kind = ShapeKind::Tube, s.path = std::move(path), s.radius = r, s.closed = closed;
  return s;
}
Shape torus(float ring, float r) {
  Shape s;
  // `length` holds the wire's radius here, not a length, as `radius` is taken by the ring.
  s.kind = ShapeKind::Torus, s.radius = ring, s.length = r;
  return s;
}
Shape extrude(std::vector<Vec2> outline, float depth) {
  Shape s;
  s.kind = ShapeKind::Extrude, s.profile = std::move(outline), s.length = depth;
  return s;
}
Shape strip(std::vector<Vec3> left, std::vector<Vec3> right) {
  Shape s;
  s.kind = ShapeKind::Strip, s.path = std::move(left), s.path2 = std::move(right);
  return s;
}

}  // namespace figures::shapes
