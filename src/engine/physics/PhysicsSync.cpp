// Mirrors moved transforms into the simulation: only the colliders and bodies whose transform
// (or a parent's) changed since the last sync are looked at, through the world's list of moved
// transforms; colliders and bodies left out for a non-finite pose are retried here too.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

// The standalone colliders and the bodies in the simulation that sit on a moved transform (or
// have a collider on one), in the order of their lists, as a walk of every one would meet them.
void PhysicsWorld::Impl::collect_moved() {
  world.take_moved_transforms(moved);
  moved_colliders.clear();
  moved_bodies.clear();
  // A body can be reached through its own object and through several colliders; the flag lets it
  // in once, and a body outside the simulation's list is passed over.
  auto add_body = [&](BodyProxy* b) {
    if (!b || b->list_index == kNoIndex || b->sync_listed) return;
    b->sync_listed = true;
    moved_bodies.push_back(b);
  };
  for (Transform* t : moved) {
    if (!t->mirrored()) continue;  // nothing of ours on it
    auto it = by_object.find(&t->game_object());
    if (it == by_object.end()) continue;
    for (ColliderProxy* p : it->second.colliders) {
      // A standalone collider is mirrored by itself. One inside a body is handled through that
      // body, because its pose there is stored relative to the body.
      if (p->standalone_index != kNoIndex && !p->sync_listed) {
        p->sync_listed = true;
        moved_colliders.push_back(p);
      } else if (p->placement == Placement::InBody) {
        add_body(p->body);
      }
    }
    for (BodyProxy* b : it->second.bodies) add_body(b);
  }
  // Restores list order, so the order in which transforms happened to move does not decide the
  // order of updates: indexes 7, 2 are handled as 2, 7.
  std::sort(moved_colliders.begin(), moved_colliders.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->standalone_index < b->standalone_index; });
  std::sort(moved_bodies.begin(), moved_bodies.end(),
            [](const BodyProxy* a, const BodyProxy* b) { return a->list_index < b->list_index; });
  // The flags only serve this one collection. Left set, they would keep the proxies out of the
  // next sync.
  for (ColliderProxy* p : moved_colliders) p->sync_listed = false;
  for (BodyProxy* b : moved_bodies) b->sync_listed = false;
}

// The transform gets one mirror mark per object, however many proxies share it: only a new entry
// adds it, and unindex takes it off with the last proxy.
PhysicsWorld::Impl::ObjectProxies& PhysicsWorld::Impl::index(GameObject& o) {
  auto [it, inserted] = by_object.try_emplace(&o);
  if (inserted) o.transform().add_mirror();
  return it->second;
}

// Either proxy may be null, which leaves that list alone.
void PhysicsWorld::Impl::unindex(GameObject& o, ColliderProxy* p, BodyProxy* b) {
  auto it = by_object.find(&o);
  if (it == by_object.end()) return;
  if (p) erase_value(it->second.colliders, p);
  if (b) erase_value(it->second.bodies, b);
  if (it->second.colliders.empty() && it->second.bodies.empty()) {
    by_object.erase(it);
    o.transform().remove_mirror();
  }
}

// Standalone colliders go first, then bodies, then the collected rebuilds, and last the retries of
// what had been left out. Versions decide what is really new, since a listed transform may already
// have been mirrored.
void PhysicsWorld::Impl::sync_moved() {
  synced_changes = Transform::change_count();
  collect_moved();

  std::vector<ColliderProxy*> gone_bad;
  for (ColliderProxy* p : moved_colliders) {
    Collider& c = *p->collider;
    uint64_t v = c.transform().version();
    if (v == p->seen_version) continue;
    // Noted before the finite check: from then on a bad collider comes back through the retry
    // list, not through this comparison.
    p->seen_version = v;
    const Pose pose = pose_of(c);
    if (!pose.finite(c)) {
      gone_bad.push_back(p);
      continue;
    }
    btCollisionObject* obj = p->object.get();
    // Scale is built into the shape, so a new scale needs a new shape. The contact data cached in
    // overlapping pairs belongs to the old shape and has to be dropped with it.
    if (pose.scale != p->built_scale) {
      build_shape(p);
      obj->setCollisionShape(p->shape.get());
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), &dispatcher);
    }
    btTransform t = pose.world(c);
    obj->setWorldTransform(t);
    // Setting the transform does not move the object's broadphase box; without this, pairs would
    // still be sought at the old place.
    dyn.updateSingleAabb(obj);
    note_bounds(obj);
    ++p->stamp;
    // A sleeping body is not simulated, so one resting on a static collider would not notice it
    // moving away. Triggers hold nothing up and need no waking.
    if (p->object->isStaticObject() && !c.is_trigger()) wake_bodies_near(obj);
  }
  for (ColliderProxy* p : gone_bad) {
    unplace(p);
    mark_bad(p);
  }

  std::vector<BodyProxy*> rebuild;
  for (BodyProxy* b : moved_bodies) {
    const Transform& t = b->rb->transform();
    uint64_t v = t.version();
    bool moved = v != b->seen_version;
    bool child_moved = false;
    bool rescaled = false;
    for (ColliderProxy* child : b->children) {
      const Transform& ct = child->collider->transform();
      if (ct.version() == child->seen_version && !moved) continue;
      // One rescaled child is enough to rebuild the whole body, so the remaining children are not
      // examined.
      if (ct.lossy_scale() != child->built_scale) {
        rescaled = true;
        break;
      }
      if (&child->collider->game_object() == &b->rb->game_object()) {
        child->seen_version = ct.version();  // it moves with the body
      } else if (ct.version() != child->seen_version) {
        // Its version is not recorded yet; that happens below, where its new local pose is worked
        // out.
        child_moved = true;
      }
    }
    if (rescaled) {
      rebuild.push_back(b);
      continue;
    }
    if (!moved && !child_moved) continue;
    b->seen_version = v;
    btTransform body_t(to_bt(t.rotation()), to_bt(t.position()));
    if (!finite_transform(body_t)) {
      rebuild.push_back(b);  // rebuild reports it and leaves it out
      continue;
    }
    btRigidBody* body = b->body.get();
    // `written` is the last pose passed in either direction, by this sync or by the step's
    // write-back. Comparing with it keeps a transform change that ends in the same pose from
    // waking the body.
    if (moved && !same_transform(body_t, b->written)) {
      body->setWorldTransform(body_t);
      // Bullet derives a kinematic body's velocity from the gap between its interpolation and
      // world transforms, so that gap is left in place. A dynamic body jumps, and both must agree
      // or the next prediction would start from the old pose.
      if (!b->rb->is_kinematic()) {
        body->setInterpolationWorldTransform(body_t);
        body->activate(true);
      }
      b->written = body_t;
      ++b->stamp;
    }
    if (child_moved) {
      // A child's local pose is the inverse body pose times its world pose: with an unrotated body
      // at (10,0,0) and a child at (12,1,0), the local position is (2,1,0).
      btTransform inverse = body_t.inverse();
      bool changed = false;
      for (size_t i = 0; i < b->children.size(); ++i) {
        ColliderProxy* child = b->children[i];
        if (&child->collider->game_object() == &b->rb->game_object()) continue;
        child->seen_version = child->collider->transform().version();
        if (!finite_pose(*child->collider)) continue;
        btTransform local = inverse * collider_world(*child->collider);
        // A child carried along by its body keeps its local pose and needs no update.
        if (same_transform(local, child->local)) continue;
        if (!b->compound) {
          rebuild.push_back(b);  // its only child moved off the body's origin
          changed = false;
          break;
        }
        child->local = local;
        // The child's index in `children` must equal its index in the compound. False puts off the
        // bounds, which are recomputed once after the loop.
        b->compound->updateChildTransform(static_cast<int>(i), local, false);
        ++child->stamp;
        changed = true;
      }
      if (changed) {
        b->compound->recalculateLocalAabb();
        // Shifting a child changes how the mass is spread, so a dynamic body needs new inertia, in
        // its own frame and then in world space.
        if (!b->rb->is_kinematic()) {
          btVector3 inertia(0, 0, 0);
          b->compound->calculateLocalInertia(b->rb->mass(), inertia);
          body->setMassProps(b->rb->mass(), inertia);
          body->updateInertiaTensor();
          body->activate(true);
        }
      }
    }
    dyn.updateSingleAabb(body);
    note_bounds(body);
  }
  // Held back until every moved body has been looked at.
  for (BodyProxy* b : rebuild) rebuild_body(b);

  if (!bad_colliders.empty()) {
    // Works on a copy, because entries are erased from the real list during the loop.
    std::vector<ColliderProxy*> retry = bad_colliders;
    for (ColliderProxy* p : retry) {
      if (!p->registered || !finite_pose(*p->collider)) continue;
      p->bad_pose = false;
      p->bad_logged = false;
      erase_value(bad_colliders, p);
      place(p);
    }
  }
  if (!bad_bodies.empty()) {
    // Copied for the same reason as the colliders; a disabled body stays listed but is not
    // rebuilt.
    std::vector<BodyProxy*> retry = bad_bodies;
    for (BodyProxy* b : retry) {
      const Transform& t = b->rb->transform();
      if (!b->registered || !is_finite(t.position()) || !finite_q(t.rotation())) continue;
      b->bad_pose = false;
      b->bad_logged = false;
      erase_value(bad_bodies, b);
      rebuild_body(b);
    }
  }
  synced_changes = Transform::change_count();
}

}  // namespace engine
