#pragma once
// Inside the physics service only: the closed-form overlap tests behind trigger pairs and
// overlap queries — spheres, capsules and boxes, where they can be answered without Bullet's
// general (slower) convex test. (The closed-form ray tests live with the rays, PhysicsQueries.cpp.)
#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsProxies.h"

namespace engine::physics_detail {

// Whether two shapes overlap, when one of the closed forms answers it: false leaves the pair to
// Bullet's exact test (`overlap` is then unchanged).
bool quick_overlap(const ShapeRef& a, const ShapeRef& b, bool& overlap);

}  // namespace engine::physics_detail
