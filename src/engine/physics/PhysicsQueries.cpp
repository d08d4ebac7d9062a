// Queries of the physics service: rays (a front-to-back walk of the broadphase with closed-form
// shape tests), sphere casts, sphere overlaps, exact pair tests, and the capsule sweeps and
// penetration pushes that character controllers move by.
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeTests.h"

namespace engine {

using namespace physics_detail;

namespace {

// Collects the deepest touching point of a pair test. The normal is turned to point from the
// second shape towards the first.
struct PairResult : btManifoldResult {
  // Both wrappers go to Bullet's base class; `first` keeps the object of shape a, so that
  // addContactPoint can tell whether the manifold holds the pair in the same order.
  PairResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
      : btManifoldResult(a, b), first(a->getCollisionObject()) {}
  void addContactPoint(const btVector3& normal_on_b, const btVector3& point, btScalar depth) override {
    // Depth is negative when the shapes overlap. Bullet also reports points that are still
    // slightly apart, and those are not touches; a depth of exactly 0 counts as one.
    if (depth > 0.0f) return;
    btVector3 n = normal_on_b;
    // Contact normals follow the order of the algorithm's manifold, which may be swapped.
    if (m_manifoldPtr && m_manifoldPtr->getBody0() != first) n = -n;
    // `deepest` starts at 0, so without the `!hit` part a pair that just touches (depth 0) would
    // report a hit but keep the zero normal.
    if (!hit || depth < deepest) {
      deepest = depth;
      normal = n;
      where = point;
    }
    hit = true;
  }
  const btCollisionObject* first;
  bool hit = false;
  btScalar deepest = 0.0f;
  btVector3 normal{0, 0, 0};
  btVector3 where{0, 0, 0};
};

// Closed-form ray tests: a ray from `from` along the unit `dir` against a shape, within `limit`,
// giving the distance and the surface normal of the entry point. A ray that starts inside the
// shape does not hit it. Boxes are tested by slabs in the box's frame (`half`: half extents).

inline bool ray_box(const btVector3& from, const btVector3& dir, const btTransform& t, const btVector3& half, btScalar limit,
             btScalar& out_t, btVector3& normal) {
  // The ray is moved into the box's frame. The basis is a pure rotation, so its transpose is its
  // inverse and lengths are kept: a distance found here is also the world distance.
  btVector3 o = t.invXform(from);
  btVector3 d = t.getBasis().transpose() * dir;
  // A start exactly on a face counts as inside.
  if (std::abs(o.x()) <= half.x() && std::abs(o.y()) <= half.y() && std::abs(o.z()) <= half.z()) return false;
  // The ray is inside the box while it is inside all three slabs, so the entry is the latest slab
  // entry and the exit the earliest slab exit. With half extents of 1, a ray from x = -5 along +x
  // gives t1 = 4 and t2 = 6 on x, so it enters at 4 through the x slab and the normal is -x.
  btScalar t_near = -BT_LARGE_FLOAT, t_far = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab never crosses its planes: it misses if it starts outside them,
    // and otherwise the slab sets no bound. Going on would divide by almost zero.
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > half[i]) return false;
      continue;
    }
    btScalar t1 = (-half[i] - o[i]) / d[i];
    btScalar t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_near) {
      t_near = t1;
      axis = i;
    }
    t_far = std::min(t_far, t2);
    if (t_near > t_far) return false;
  }
  // A negative entry distance means that the box lies behind the start, since starts inside it
  // were refused above.
  if (axis < 0 || t_near < 0.0f || t_near > limit) return false;
  // The entry face looks back against the ray along the axis that was entered last; the basis
  // turns that normal back to world space.
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  normal = t.getBasis() * n;
  out_t = t_near;
  return true;
}

// Puts the ray into the sphere's equation, which for a unit `dir` becomes t² + 2bt + cc = 0, and
// takes the smaller root as the entry. From (0, 0, -5) along +z at a unit sphere in the origin: b
// = -5, cc = 24, disc = 1, so t = 5 - 1 = 4 and the normal is (0, 0, -1).
inline bool ray_sphere(const btVector3& from, const btVector3& dir, const btVector3& c, btScalar r, btScalar limit,
                btScalar& out_t, btVector3& normal) {
  btVector3 oc = from - c;
  btScalar b = oc.dot(dir);
  btScalar cc = oc.dot(oc) - r * r;
  if (cc <= 0.0f) return false;  // starts inside
  btScalar disc = b * b - cc;
  if (disc < 0.0f) return false;
  btScalar hit_t = -b - std::sqrt(disc);
  // With the start outside, both roots have the same sign, so a negative smaller root means that
  // the whole sphere is behind the ray.
  if (hit_t < 0.0f || hit_t > limit) return false;
  normal = (from + dir * hit_t - c) / r;
  out_t = hit_t;
  return true;
}

// `a` and `b` are the centres of the two end caps, not the tips of the capsule. The side is tried
// first as an endless cylinder cut to the segment, then the caps as whole spheres.
inline bool ray_capsule(const btVector3& from, const btVector3& dir, const btVector3& a, const btVector3& b, btScalar r,
                 btScalar limit, btScalar& out_t, btVector3& normal) {
  btVector3 ba = b - a;
  btScalar baba = ba.dot(ba);
  // Without a usable segment the capsule is a sphere, and the divisions by `baba` below would
  // break down.
  if (baba < 1e-12f) return ray_sphere(from, dir, a, r, limit, out_t, normal);
  btVector3 oa = from - a;
  // Starts inside: nearest point of the axis within the radius.
  btScalar h0 = btClamped(oa.dot(ba) / baba, btScalar(0), btScalar(1));
  if ((oa - ba * h0).length2() <= r * r) return false;
  btScalar best = BT_LARGE_FLOAT;
  btScalar bard = ba.dot(dir), baoa = ba.dot(oa), rdoa = dir.dot(oa), oaoa = oa.dot(oa);
  // The cylinder's quadratic is scaled by `baba`, which saves normalizing the axis. `qa` goes to
  // zero as the ray becomes parallel to the axis; such a ray can only enter through a cap, so the
  // side is skipped.
  btScalar qa = baba - bard * bard;
  if (qa > 1e-9f) {
    btScalar qb = baba * rdoa - baoa * bard;
    btScalar qc = baba * oaoa - baoa * baoa - r * r * baba;
    btScalar h = qb * qb - qa * qc;
    if (h >= 0.0f) {
      // `y` is the hit's place along the axis, scaled to run from 0 at `a` to `baba` at `b`. For a
      // = (0, 0, 0), b = (0, 2, 0), r = 0.5 and a ray from (-3, 1, 0) along +x: qa = 4, qb = -12,
      // qc = 35, h = 4, so t_side = (12 - 2) / 4 = 2.5 and y = 2, which lies between 0 and 4.
      btScalar t_side = (-qb - std::sqrt(h)) / qa;
      btScalar y = baoa + t_side * bard;
      if (t_side >= 0.0f && y > 0.0f && y < baba) best = t_side;
    }
  }
  // A hit on the side between the caps is already the entry into the whole capsule. Otherwise the
  // entry is on a cap, and as both spheres lie within the capsule, the nearer of their two entries
  // is the right one.
  if (best == BT_LARGE_FLOAT) {
    btScalar t_cap;
    btVector3 n;
    if (ray_sphere(from, dir, a, r, limit, t_cap, n)) best = t_cap;
    if (ray_sphere(from, dir, b, r, limit, t_cap, n) && t_cap < best) best = t_cap;
  }
  if (best == BT_LARGE_FLOAT || best > limit) return false;
  btVector3 pos = from + dir * best;
  // The normal points from the nearest axis point to the hit. The clamp makes that point the cap's
  // centre for hits on a cap, so one formula serves side and caps.
  btScalar h = btClamped((pos - a).dot(ba) / baba, btScalar(0), btScalar(1));
  normal = (pos - a - ba * h) / r;
  out_t = best;
  return true;
}

}  // namespace

namespace physics_detail {

// The layers a query accepts and whether it sees triggers, as handed to passes().
struct Filter {
  uint32_t mask;
  bool triggers;
};

// Rays walk the broadphase and test our shapes exactly (boxes, spheres and capsules in closed
// form, meshes through Bullet). A ray that starts inside a shape does not hit it.
struct RayCallback : btBroadphaseRayCallback {
  // `dir` must have unit length, because the shape tests return distances along it. `best_t`
  // starts at the full length, so limit() is the whole reach until something is hit.
  RayCallback(Filter f, Vec3 origin, Vec3 dir, float length, bool all)
      : filter(f), from(to_bt(origin)), dir(to_bt(dir)), length(length), best_t(length), all(all) {
    for (int i = 0; i < 3; ++i) {
      // A large finite number stands in for 1/0. With infinity, a start lying exactly on a box
      // plane would give 0 * infinity, a NaN, in ray_aabb.
      m_rayDirectionInverse[i] = this->dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / this->dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = length;
  }

  // cast_ray calls this for each broadphase leaf it reaches. A body has one leaf for all its
  // colliders, so each child is tested on its own, placed by the body's transform times its local
  // pose; the filter is applied per child in test().
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kColliderTag) {
      test(static_cast<ColliderProxy*>(o->getUserPointer()), o->getWorldTransform(), o);
    } else if (o->getUserIndex() == kBodyTag) {
      auto* b = static_cast<BodyProxy*>(o->getUserPointer());
      for (ColliderProxy* child : b->children) test(child, o->getWorldTransform() * child->local, o);
    }
    // cast_ray ignores this value; it stops early by comparing against limit() instead.
    return true;
  }

  // Tests one collider at world pose `t`. In nearest mode the limit shrinks with each better hit,
  // so farther shapes fail early; in `all` mode it stays at the full length.
  void test(ColliderProxy* p, const btTransform& t, const btCollisionObject* obj) {
    if (!passes(p, filter.mask, filter.triggers) || !p->shape) return;
    btScalar limit = all ? length : best_t;
    btScalar hit_t = 0.0f;
    btVector3 normal(0, 0, 0);
    bool hit = false;
    switch (p->collider->kind()) {
      case Collider::Kind::Box:
        // Bullet keeps a box's extents reduced by its collision margin; adding the margin back
        // gives the real surface.
        hit = ray_box(from, dir, t, static_cast<const btBoxShape*>(p->shape.get())->getHalfExtentsWithMargin(), limit,
                      hit_t, normal);
        break;
      case Collider::Kind::Sphere:
        hit = ray_sphere(from, dir, t.getOrigin(), static_cast<const btSphereShape*>(p->shape.get())->getRadius(),
                         limit, hit_t, normal);
        break;
      case Collider::Kind::Capsule:
      case Collider::Kind::Character: {
        auto* cap = static_cast<const btCapsuleShape*>(p->shape.get());
        // A Bullet capsule stands along its local Y, which is column 1 of the basis. Its half
        // height reaches from the middle to a cap's centre and leaves out the radius, as
        // ray_capsule expects.
        btVector3 axis = t.getBasis().getColumn(1) * cap->getHalfHeight();
        hit =
            ray_capsule(from, dir, t.getOrigin() - axis, t.getOrigin() + axis, cap->getRadius(), limit, hit_t, normal);
        break;
      }
      case Collider::Kind::Mesh: {
        // Bullet misses a triangle that lies exactly on the segment's end, so the segment
        // runs a little past the limit and what lies beyond it is dropped.
        btScalar segment = limit + query_slack(limit);
        btVector3 to = from + dir * segment;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to),
                                        const_cast<btCollisionObject*>(obj), p->shape.get(), t, cb);
        // The fraction refers to the lengthened segment, so it is multiplied by `segment` and not
        // by `limit`. With a limit of 10 the slack is 0.02 and the segment 10.02: a hit at 10 is
        // kept, one at 10.01 is dropped.
        if (cb.hasHit() && cb.m_closestHitFraction * segment <= limit) {
          hit = true;
          hit_t = cb.m_closestHitFraction * segment;
          normal = cb.m_hitNormalWorld;
        }
        break;
      }
    }
    if (!hit) return;
    RaycastHit h;
    h.collider = p->collider;
    h.game_object = &p->collider->game_object();
    h.rigidbody = p->placement == Placement::InBody ? p->body->rb : nullptr;
    h.distance = hit_t;
    h.normal = normal.length2() > 1e-12f ? to_vec(normal.normalized()) : Vec3(0.0f);
    h.point = to_vec(from + dir * hit_t);
    // Inclusive reach: a hit at exactly the limit counts. Of hits at the same distance the
    // collider that joined the world first wins, as raycast_all lists them.
    if (all) {
      // The id goes along so that raycast_all can order hits at equal distance.
      hits.emplace_back(p->id, h);
    } else if (!best || hit_t < best_t || (hit_t == best_t && p->id < best_id)) {
      // Lowering `best_t` also lowers limit(), which lets cast_ray skip the tree nodes that begin
      // farther away.
      best_t = hit_t;
      best = h;
      best_id = p->id;
    }
  }

  btScalar limit() const { return all ? length : best_t; }

  Filter filter;
  btVector3 from, dir;
  btScalar length;
  btScalar best_t;
  bool all;
  std::optional<RaycastHit> best;
  uint64_t best_id = 0;
  std::vector<std::pair<uint64_t, RaycastHit>> hits;
};

// Sphere casts, and the controller's capsule sweeps (`self` set: the controller's own object is
// skipped, and only surfaces it moves into block it).
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(Filter f, Vec3 from, Vec3 delta, const btCollisionObject* self, float radius)
      : filter(f), from(from), delta(delta), self(self), radius(radius) {}
  // Replaces Bullet's own group and mask check with the layer and trigger filter. A body always
  // gets through, since its colliders may differ in layer; addSingleResult filters the one that
  // was hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    if (o->getUserIndex() == kColliderTag)
      return passes(static_cast<ColliderProxy*>(o->getUserPointer()), filter.mask, filter.triggers);
    return o->getUserIndex() == kBodyTag;
  }
  // Bullet goes on with the returned fraction as the new end of the sweep, so returning
  // m_closestHitFraction unchanged ignores the hit.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    // For a compound shape Bullet puts the child's index in m_triangleIndex. When a body uses its
    // only child's shape directly there may be no index, and proxy_of then falls back to child 0.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* p = proxy_of(r.m_hitCollisionObject, child);
    if (!p || !passes(p, filter.mask, filter.triggers)) return m_closestHitFraction;
    btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A normal of no length cannot be normalized and would put NaN into the result.
    if (n.length2() < 1e-12f) return m_closestHitFraction;
    n.normalize();
    if (self) {
      // The controller may touch what it slides along: only surfaces it moves into block it.
      if (n.dot(to_bt(delta)) >= 0.0f) return m_closestHitFraction;
      // The controller needs just the nearest blocking surface, so there is no tie rule here: of
      // equal hits the first one reported stays.
      if (r.m_hitFraction < m_closestHitFraction) {
        m_closestHitFraction = r.m_hitFraction;
        record(p, r, n, r.m_hitFraction * glm::length(delta));
      }
      return m_closestHitFraction;
    }
    // For a shape other than a mesh, a nearest point closer than the radius means that it overlaps
    // the sphere before the sweep begins. Meshes do not get this check.
    if (p->collider->kind() != Collider::Kind::Mesh && distance(p->collider->closest_point(from), from) < radius)
      return m_closestHitFraction;  // the sphere starts inside it
    // A sphere cast: the sweep runs past the reach (query_slack), which is inclusive. Of hits
    // at the same distance the collider that joined the world first wins, as for rays.
    const btScalar swept = glm::length(delta);
    // For a reach of 10 the rounding is 0.00002: a hit computed at 10.00001 is taken as exactly
    // 10, while one at 10.01 lies in the slack and is dropped.
    const btScalar rounding = sweep_rounding(reach);
    btScalar d = r.m_hitFraction * swept;
    if (d > reach + rounding) return m_closestHitFraction;
    d = std::min(d, reach);
    // A hit farther than the kept one by more than the rounding loses; within the rounding the
    // lower id decides, so the result does not hang on the order in which Bullet reports them.
    if (found && (d > hit.distance + rounding || (d >= hit.distance - rounding && p->id > best_id)))
      return m_closestHitFraction;
    record(p, r, n, d);
    best_id = p->id;
    // Bullet passes on only hits strictly nearer than this: leave room for a tie.
    m_closestHitFraction = std::min(btScalar(1), (hit.distance + rounding) / swept);
    return m_closestHitFraction;
  }
  // Despite its name, m_hitPointLocal is in world space for convex sweeps, so it is stored without
  // a transform. `n` must already be a unit vector in world space.
  void record(ColliderProxy* p, const btCollisionWorld::LocalConvexResult& r, const btVector3& n, btScalar d) {
    hit.collider = p->collider;
    hit.game_object = &p->collider->game_object();
    hit.rigidbody = p->placement == Placement::InBody ? p->body->rb : nullptr;
    hit.point = to_vec(r.m_hitPointLocal);
    hit.normal = to_vec(n);
    hit.distance = d;
    found = true;
  }
  Filter filter;
  Vec3 from, delta;
  // Also selects the mode: null makes this a sphere cast, anything else a controller sweep.
  const btCollisionObject* self;
  float radius;
  float reach = 0.0f;  // sphere casts: the longest distance that counts
  bool found = false;
  uint64_t best_id = 0;
  RaycastHit hit;
};

}  // namespace physics_detail

// Exact test of two shapes through Bullet's own pair algorithm.
bool PhysicsWorld::Impl::pair_test(const ShapeRef& a, const ShapeRef& b, PairInfo* out) {
  btCollisionObjectWrapper wa(nullptr, a.shape, a.object, a.transform, -1, -1);
  btCollisionObjectWrapper wb(nullptr, b.shape, b.object, b.transform, -1, -1);
  // Query mode must span the algorithm's whole life, from finding it to freeing it, and be
  // switched off again before returning. An early return added in between would leave the
  // dispatcher in it.
  dispatcher.query_mode = true;
  btCollisionAlgorithm* algo = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  bool hit = false;
  if (algo) {
    PairResult result(&wa, &wb);
    algo->processCollision(&wa, &wb, dyn.getDispatchInfo(), &result);
    // The dispatcher hands out the algorithm's memory, so it is destroyed by hand and given back
    // there; `delete` would be wrong.
    algo->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algo);
    hit = result.hit;
    // `out` is written even when there is no hit, but stays untouched if Bullet has no algorithm
    // for the pair, so callers should go by the return value.
    if (out) {
      out->hit = result.hit;
      out->deepest = result.deepest;
      out->normal = result.normal;
    }
  }
  dispatcher.query_mode = false;
  return hit;
}

// quick_overlap returns whether it could decide the pair and puts the answer in `overlap`; the
// pairs it leaves open go through the costlier pair_test.
bool PhysicsWorld::Impl::overlap_test(const ShapeRef& a, const ShapeRef& b) {
  bool overlap = false;
  if (quick_overlap(a, b, overlap)) return overlap;
  return pair_test(a, b);
}

namespace {
// Slab test against a tree node's box, clipped to the stretch from 0 to `limit`. Unlike ray_box it
// accepts a start inside and then gives t_enter = 0, because shapes within the node may still lie
// ahead. A box from x = 3 to 5 and a ray from x = 0 along +x give t_enter = 3.
inline bool ray_aabb(const btVector3& from, const btVector3& inv, const btVector3& mn, const btVector3& mx, btScalar limit,
              btScalar& t_enter) {
  btScalar t0 = 0.0f, t1 = limit;
  for (int i = 0; i < 3; ++i) {
    btScalar a = (mn[i] - from[i]) * inv[i];
    btScalar b = (mx[i] - from[i]) * inv[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  t_enter = t0;
  return true;
}
}  // namespace

// Front-to-back walk of the broadphase trees that stops at the nearest hit found so far (Bullet's
// own ray walk tests every box along the whole ray).
void PhysicsWorld::Impl::cast_ray(RayCallback& cb) {
  btVector3 inv = cb.m_rayDirectionInverse;
  // The broadphase keeps two trees. Both are walked with the same callback, so a hit in the first
  // already shortens the search in the second.
  for (const btDbvt& tree : broadphase.m_sets) {
    if (!tree.m_root) continue;
    // The stack is a member shared by all casts, so nothing called from process() may start
    // another ray.
    ray_stack.clear();
    btScalar t;
    if (!ray_aabb(cb.from, inv, tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), cb.limit(), t)) continue;
    ray_stack.emplace_back(tree.m_root, t);
    while (!ray_stack.empty()) {
      auto [node, t_enter] = ray_stack.back();
      ray_stack.pop_back();
      // The limit may have dropped since this node was pushed. The comparison is strict, so that a
      // node starting exactly at the best distance is still visited and a tie can be settled by
      // id.
      if (t_enter > cb.limit()) continue;
      if (node->isleaf()) {
        cb.process(static_cast<const btBroadphaseProxy*>(node->data));
        continue;
      }
      btScalar ta = 0.0f, tb = 0.0f;  // set by ray_aabb when it hits; zeroed so the compiler sees them set
      bool ha = ray_aabb(cb.from, inv, node->childs[0]->volume.Mins(), node->childs[0]->volume.Maxs(), cb.limit(), ta);
      bool hb = ray_aabb(cb.from, inv, node->childs[1]->volume.Mins(), node->childs[1]->volume.Maxs(), cb.limit(), tb);
      if (ha && hb) {
        // The nearer child goes on top.
        if (ta <= tb) {
          ray_stack.emplace_back(node->childs[1], tb);
          ray_stack.emplace_back(node->childs[0], ta);
        } else {
          ray_stack.emplace_back(node->childs[0], ta);
          ray_stack.emplace_back(node->childs[1], tb);
        }
      } else if (ha) {
        ray_stack.emplace_back(node->childs[0], ta);
      } else if (hb) {
        ray_stack.emplace_back(node->childs[1], tb);
      }
    }
  }
}

// ---------------------------------------------------------------- queries

namespace {
// Shared check of the ray queries; `what` names the query in the log. A refused query logs an
// error and its caller returns an empty result.
bool check_ray(const Ray& ray, float max_distance, const char* what) {
  // This has to come first: a NaN length would pass the zero check below, as comparisons with NaN
  // are false.
  if (!is_finite(ray.origin) || !is_finite(ray.direction)) {
    log_error(std::string("Physics: ") + what + " ignored, the ray's origin or direction is not finite");
    return false;
  }
  if (glm::length(ray.direction) < 1e-6f) {
    log_error(std::string("Physics: ") + what + " ignored, the ray's direction is zero");
    return false;
  }
  // Written as a negation so that NaN is refused too. Infinity passes and is cut to
  // kMaxQueryDistance by the callers.
  if (!(max_distance > 0.0f)) {
    log_error(std::string("Physics: ") + what + " ignored, the distance is not positive");
    return false;
  }
  return true;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float max_distance, uint32_t mask, bool hit_triggers) {
  if (!check_ray(ray, max_distance, "raycast")) return std::nullopt;
  // sync() has to run before the broadphase is walked, as in the other public ray and sphere
  // queries.
  impl_->sync();
  float length = std::min(max_distance, kMaxQueryDistance);
  // With a unit direction the hit distance is in world units, whatever length the caller's
  // direction had.
  Vec3 dir = glm::normalize(ray.direction);
  RayCallback cb({mask, hit_triggers}, ray.origin, dir, length, false);
  impl_->cast_ray(cb);
  return cb.best;
}

// Gives at most one hit per collider, its nearest entry point, sorted by distance.
std::vector<RaycastHit> PhysicsWorld::raycast_all(const Ray& ray, float max_distance, uint32_t mask,
                                                  bool hit_triggers) {
  if (!check_ray(ray, max_distance, "raycast")) return {};
  impl_->sync();
  float length = std::min(max_distance, kMaxQueryDistance);
  Vec3 dir = glm::normalize(ray.direction);
  RayCallback cb({mask, hit_triggers}, ray.origin, dir, length, true);
  impl_->cast_ray(cb);
  // The tree walk yields hits in no dependable order; distance and then id make the list
  // repeatable.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  });
  std::vector<RaycastHit> out;
  out.reserve(cb.hits.size());
  for (auto& [id, h] : cb.hits) out.push_back(h);
  return out;
}

std::optional<RaycastHit> PhysicsWorld::sphere_cast(const Ray& ray, float radius, float max_distance, uint32_t mask,
                                                    bool hit_triggers) {
  if (!check_ray(ray, max_distance, "sphere cast")) return std::nullopt;
  if (!(radius > 0.0f) || !std::isfinite(radius)) {
    log_error("Physics: sphere cast ignored, the radius is not positive");
    return std::nullopt;
  }
  impl_->sync();
  float length = std::min(max_distance, kMaxQueryDistance);
  // The sweep runs past the reach by the slack, and `reach` below tells the callback where hits
  // stop counting.
  Vec3 delta = glm::normalize(ray.direction) * (length + query_slack(length));
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), to_bt(ray.origin));
  btTransform to(btQuaternion::getIdentity(), to_bt(ray.origin + delta));
  SweepCallback cb({mask, hit_triggers}, ray.origin, delta, nullptr, radius);
  cb.reach = length;
  impl_->dyn.convexSweepTest(&sphere, from, to, cb);
  if (!cb.found) return std::nullopt;
  return cb.hit;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 center, float radius, uint32_t mask, bool hit_triggers) {
  if (!is_finite(center) || !std::isfinite(radius) || radius < 0.0f) {
    log_error("Physics: overlap_sphere ignored, the centre or radius is not finite or the radius is negative");
    return {};
  }
  Impl& m = *impl_;
  m.sync();
  // A radius of 0 is allowed and works as a point query, with a tiny sphere in its place.
  radius = std::max(radius, 0.0001f);
  // The query sphere and object belong to the service and are overwritten by each call, so calls
  // must not overlap.
  m.query_sphere.setUnscaledRadius(radius);
  ShapeRef query;
  query.shape = &m.query_sphere;
  query.transform = btTransform(btQuaternion::getIdentity(), to_bt(center));
  query.object = &m.query_object;
  m.query_object.setWorldTransform(query.transform);
  btVector3 r(radius, radius, radius);
  Candidates found;
  // The broadphase compares boxes only and returns too much; overlap_test then decides on the real
  // shapes, for a body child by child.
  m.broadphase.aabbTest(to_bt(center) - r, to_bt(center) + r, found);
  std::vector<std::pair<uint64_t, Collider*>> hits;
  auto test = [&](ColliderProxy* p) {
    if (!passes(p, mask, hit_triggers)) return;
    if (m.overlap_test(query, shape_of(p))) hits.emplace_back(p->id, p->collider);
  };
  for (btCollisionObject* o : found.found) {
    if (o->getUserIndex() == kColliderTag) {
      test(static_cast<ColliderProxy*>(o->getUserPointer()));
    } else if (o->getUserIndex() == kBodyTag) {
      for (ColliderProxy* child : static_cast<BodyProxy*>(o->getUserPointer())->children) test(child);
    }
  }
  // Sorts by id first, so the result does not depend on the order of the broadphase.
  std::sort(hits.begin(), hits.end());
  std::vector<Collider*> out;
  out.reserve(hits.size());
  for (auto& [id, c] : hits) out.push_back(c);
  return out;
}

// ---------------------------------------------------------------- capsule sweeps (character motion)

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::sweep_capsule(const Collider& self, float radius,
                                                                  float half_segment, Vec3 from_center, Vec3 delta) {
  // Does not call sync(), unlike the ray queries: it sweeps through the Bullet world as it stands,
  // so the caller has to see to it that this is current.
  ColliderProxy* p = self.proxy_;
  // Bullet takes the distance between the cap centres, not the full height: radius 0.3 and
  // half_segment 0.5 give a capsule 1.6 tall.
  btCapsuleShape capsule(radius, 2.0f * half_segment);
  btTransform from(btQuaternion::getIdentity(), to_bt(from_center));
  btTransform to(btQuaternion::getIdentity(), to_bt(from_center + delta));
  SweepCallback cb({kAllLayers, false}, from_center, delta, p ? p->object.get() : nullptr, 0.0f);
  // With a null `self` the callback would act as a sphere cast, whose reach is still 0 here, and
  // drop nearly every hit.
  if (!cb.self) cb.self = &impl_->query_object;  // never null: a controller sweep always skips hits it leaves
  impl_->dyn.convexSweepTest(&capsule, from, to, cb);
  if (!cb.found) return std::nullopt;
  return SweepHit{cb.hit.distance, cb.hit.point, cb.hit.normal};
}

Vec3 PhysicsWorld::capsule_penetration(const Collider& self_collider, float radius, float half_segment,
                                       Vec3 at_center) {
  // Pushes a trial capsule out of its deepest overlap, looks again from the new place, and returns
  // the sum of the pushes, zero if nothing is in the way. Like sweep_capsule it does not sync.
  Impl& m = *impl_;
  ColliderProxy* self = self_collider.proxy_;
  btCapsuleShape capsule(radius, 2.0f * half_segment);
  Vec3 pos = at_center;
  // Leaving one shape can press the capsule into another, as in a corner, hence several rounds.
  // After four it gives up, so the place returned may still overlap something.
  for (int iter = 0; iter < 4; ++iter) {
    ShapeRef me;
    me.shape = &capsule;
    me.transform = btTransform(btQuaternion::getIdentity(), to_bt(pos));
    me.object = &m.query_object;
    btVector3 mn, mx;
    capsule.getAabb(me.transform, mn, mx);
    Candidates found;
    m.broadphase.aabbTest(mn, mx, found);
    // Overlaps no deeper than 0.0001 are left alone, so resting contact causes no push.
    float deepest = -1e-4f;
    Vec3 push(0.0f);
    auto test = [&](ColliderProxy* p) {
      if (p == self || !p->registered || p->collider->is_trigger()) return;
      PairInfo result;
      if (!m.pair_test(me, shape_of(p), &result)) return;
      if (result.deepest < deepest) {
        deepest = result.deepest;
        // The capsule is the first shape of the pair, so the normal points towards it and pushes
        // it out. The extra 0.0001 leaves a small gap: a depth of -0.05 gives a push of 0.0501.
        push = to_vec(result.normal) * (-result.deepest + 1e-4f);
      }
    };
    for (btCollisionObject* o : found.found) {
      if (o->getUserIndex() == kColliderTag) {
        test(static_cast<ColliderProxy*>(o->getUserPointer()));
      } else if (o->getUserIndex() == kBodyTag) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        if (!b->rb->is_kinematic()) continue;  // dynamic bodies get out of the controller's way themselves
        for (ColliderProxy* child : b->children) test(child);
      }
    }
    // `push` is still exactly zero only if no overlap passed the threshold, so the capsule is free
    // and further rounds would change nothing.
    if (push == Vec3(0.0f)) break;
    pos += push;
  }
  return pos - at_center;
}

}  // namespace engine
