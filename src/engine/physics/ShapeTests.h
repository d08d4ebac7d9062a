#pragma once
// Inside the physics service only: the closed-form shape tests behind the queries and trigger
// overlaps — rays against boxes, spheres and capsules, and overlaps of spheres, capsules and
// boxes where they can be answered without Bullet's general (slower) convex test.
#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsProxies.h"

namespace engine::physics_detail {

// Whether two shapes overlap, when one of the closed forms answers it: false leaves the pair to
// Bullet's exact test (`overlap` is then unchanged).
bool quick_overlap(const ShapeRef& a, const ShapeRef& b, bool& overlap);

// A ray from `from` along the unit `dir` against a shape, within `limit`: the distance and the
// surface normal of the entry point. A ray that starts inside the shape does not hit it.
// Boxes are tested by slabs in the box's frame (`half`: its half extents).
bool ray_box(const btVector3& from, const btVector3& dir, const btTransform& t, const btVector3& half, btScalar limit,
             btScalar& out_t, btVector3& normal);
bool ray_sphere(const btVector3& from, const btVector3& dir, const btVector3& c, btScalar r, btScalar limit,
                btScalar& out_t, btVector3& normal);
// A capsule from end `a` to end `b` of its axis with radius `r`.
bool ray_capsule(const btVector3& from, const btVector3& dir, const btVector3& a, const btVector3& b, btScalar r,
                 btScalar limit, btScalar& out_t, btVector3& normal);

}  // namespace engine::physics_detail
