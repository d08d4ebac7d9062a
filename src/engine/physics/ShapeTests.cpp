/*
 * Decides whether two shapes overlap with closed formulas where one is conclusive, and otherwise
 * hands the pair back undecided. Each shape is first reduced to a Primitive: a sphere or capsule
 * becomes a segment with a radius, a box becomes half extents plus a transform. quick_overlap then
 * picks a helper by the two kinds; its return value says whether it decided, and the answer goes
 * out through the reference parameter. Touching counts as overlapping, since the comparisons
 * include equality.
 */
#include "engine/physics/ShapeTests.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physics_detail {

// ---------------------------------------------------------------- overlaps

// Spheres, capsules and boxes that contain each other's centres are common in trigger volumes,
// and they are where Bullet's general test is slowest (deep penetration). These pairs are
// answered here; the rest go to Bullet.

namespace {

// Finds the nearest points p1 + d1 * s and p2 + d2 * t with s and t held in 0..1, and returns
// their squared distance. Segments of almost no length are handled as points first, because a and
// e are divisors below; a sphere comes in this way, with both ends equal.
inline btScalar segment_segment_dist2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0.0f, t = 0.0f;
  if (a <= 1e-12f && e <= 1e-12f) return r.length2();
  if (a <= 1e-12f) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    btScalar c = d1.dot(r);
    if (e <= 1e-12f) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      btScalar b = d1.dot(d2), denom = a * e - b * b;
      // Parallel segments have no single nearest pair, so s starts at 0 and t follows from it.
      s = denom > 1e-12f ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      // A t outside the segment is pinned to that end and s is solved again for it. For
      // (0,0,0)-(4,0,0) and (2,3,0)-(2,1,0), s is 0.5 and t is 1.5; t becomes 1, s stays 0.5 and
      // the result is 1.
      if (t < 0.0f) {
        t = 0.0f;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1.0f) {
        t = 1.0f;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return (p1 + d1 * s - (p2 + d2 * t)).length2();
}
inline btVector3 closest_in_box(const btTransform& t, const btVector3& half, const btVector3& p) {
  btVector3 local = t.invXform(p);
  for (int i = 0; i < 3; ++i) local[i] = btClamped(local[i], -half[i], half[i]);
  return t * local;
}
// Clips the segment in box space, where t0..t1 is the part between the face pairs handled so far.
// With half 1, a start at x = -3 and a step of 4, the x faces leave 0.5..1.
inline bool segment_crosses_box(const btTransform& t, const btVector3& half, const btVector3& a, const btVector3& b) {
  btVector3 o = t.invXform(a);
  btVector3 d = t.invXform(b) - o;
  btScalar t0 = 0.0f, t1 = 1.0f;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to these faces cannot be divided by d[i]; it misses if it starts outside
    // them, else they clip nothing.
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > half[i]) return false;
      continue;
    }
    btScalar u = (-half[i] - o[i]) / d[i], v = (half[i] - o[i]) / d[i];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

struct Primitive {
  enum Type { Sphere, Capsule, Box, Other } type = Other;
  btVector3 a{0, 0, 0}, b{0, 0, 0};  // sphere centre / capsule ends
  btScalar radius = 0.0f;
  btVector3 half{0, 0, 0};
  // Borrowed from the ShapeRef, which must outlive the Primitive.
  const btTransform* transform = nullptr;
};
inline Primitive primitive(const ShapeRef& r) {
  Primitive p;
  p.transform = &r.transform;
  switch (r.shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      p.type = Primitive::Sphere;
      p.a = p.b = r.transform.getOrigin();
      p.radius = static_cast<const btSphereShape*>(r.shape)->getRadius();
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(r.shape);
      btVector3 axis = r.transform.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
      p.type = Primitive::Capsule;
      p.a = r.transform.getOrigin() - axis;
      p.b = r.transform.getOrigin() + axis;
      p.radius = cap->getRadius();
      break;
    }
    case BOX_SHAPE_PROXYTYPE:
      p.type = Primitive::Box;
      p.half = static_cast<const btBoxShape*>(r.shape)->getHalfExtentsWithMargin();
      break;
    default: break;
  }
  return p;
}
}  // namespace

bool quick_overlap(const ShapeRef& ra, const ShapeRef& rb, bool& overlap) {
  Primitive a = primitive(ra), b = primitive(rb);
  if (a.type == Primitive::Other || b.type == Primitive::Other) return false;
  if (a.type == Primitive::Box && b.type == Primitive::Box) {
    // A box whose centre lies in the other overlaps it; other cases go to Bullet's box test.
    auto inside = [](const Primitive& box, const btVector3& p) {
      btVector3 l = box.transform->invXform(p);
      return std::abs(l.x()) <= box.half.x() && std::abs(l.y()) <= box.half.y() && std::abs(l.z()) <= box.half.z();
    };
    if (inside(a, b.transform->getOrigin()) || inside(b, a.transform->getOrigin())) {
      overlap = true;
      return true;
    }
    return false;
  }
  if (a.type == Primitive::Box) std::swap(a, b);  // the box, if any, is b
  btScalar reach = a.radius + b.radius;
  if (b.type != Primitive::Box) {
    overlap = segment_segment_dist2(a.a, a.b, b.a, b.b) <= reach * reach;
    return true;
  }
  // A centre inside the box is its own closest point, so the distance is 0 and the pair overlaps.
  if (a.type == Primitive::Sphere) {
    overlap = (closest_in_box(*b.transform, b.half, a.a) - a.a).length2() <= a.radius * a.radius;
    return true;
  }
  // Capsule and box: crossing axes are an overlap; otherwise Bullet measures the gap.
  if (segment_crosses_box(*b.transform, b.half, a.a, a.b)) {
    overlap = true;
    return true;
  }
  return false;
}

}  // namespace engine::physics_detail
