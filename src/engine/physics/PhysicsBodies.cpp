// The Bullet bridge and bookkeeping of the physics service: the Bullet world itself, the shapes
// built from colliders, and where each collider takes part — alone (static geometry, triggers,
// controllers) or as part of a rigid body — with the bodies built from them.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

using namespace physics_detail;

namespace {
std::string object_name(const Collider& c) { return c.game_object().name(); }
}  // namespace

PhysicsWorld::Impl::Impl(World& w) : world(w) {
  // Bullet leaves its closed-form sphere–box contact switched off by default and uses the
  // general (much slower) convex test; it is exact, so props resting on boxes use it.
  sphere_box_swapped.m_swapped = true;
  // Bullet looks up a contact routine by the ordered pair of shape types, so both orders need an
  // entry. With only one, contacts that list the box first would still go to the general convex
  // test.
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphere_box);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &sphere_box_swapped);
  // rebuild_body gives its bodies BT_DISABLE_WORLD_GRAVITY, so what pulls on them is the value
  // apply_gravity sets per body, not this one.
  dyn.setGravity(to_bt(gravity));
  dyn.setForceUpdateAllAabbs(false);
  // Six solver passes (as common game engines do) hold stacks of props well enough and cost
  // little; Bullet's default is ten.
  dyn.getSolverInfo().m_numIterations = 6;
}

// Components may outlive the service, so their back pointers are cleared here and they cannot
// reach freed proxies later.
PhysicsWorld::Impl::~Impl() {
  for (Joint* j : joint_components) {
    j->proxy_ = nullptr;
    j->physics_ = nullptr;
  }
  // Constraints refer to Bullet bodies, so they must go before the loop below takes those bodies
  // out of the world.
  joints.clear();
  for (auto& p : all) {
    // The Bullet world holds a raw pointer to the object, so it is removed there before it is
    // freed. A collider inside a body has no object of its own and is covered by the body loop.
    if (p->object) dyn.removeCollisionObject(p->object.get());
    p->object.reset();
    if (p->collider) {
      p->collider->proxy_ = nullptr;
      p->collider->physics_ = nullptr;
    }
  }
  for (auto& b : all_bodies) {
    if (b->in_world) dyn.removeRigidBody(b->body.get());
    if (b->rb) {
      b->rb->proxy_ = nullptr;
      b->rb->physics_ = nullptr;
    }
  }
}

// ---------------------------------------------------------------- geometry

btTransform PhysicsWorld::Impl::collider_world(const Collider& c) {
  // The result holds no scale, because build_shape puts the scale into the shape itself. A
  // character stays upright whatever its object's rotation, and a mesh uses the plain position
  // because its centre is already added to its vertices.
  const Transform& t = c.transform();
  Quat r = c.kind() == Collider::Kind::Character ? quat_identity() : t.rotation();
  Vec3 o = c.kind() == Collider::Kind::Mesh ? t.position() : c.world_center();
  return btTransform(to_bt(r), to_bt(o));
}
PhysicsWorld::Impl::Pose PhysicsWorld::Impl::pose_of(const Collider& c) {
  // Reads the transform once, so that a caller can run both finite() and world() on the same
  // values.
  const Transform& t = c.transform();
  return Pose{t.position(), t.lossy_scale(), t.rotation()};
}

bool PhysicsWorld::Impl::Pose::finite(const Collider& c) const {
  return is_finite(position) && finite_q(rotation) && is_finite(scale) && is_finite(c.center());
}

btTransform PhysicsWorld::Impl::Pose::world(const Collider& c) const {
  // As Collider::world_center, from the values read once.
  Quat r = c.kind() == Collider::Kind::Character ? quat_identity() : rotation;
  Vec3 o = position;
  if (c.kind() != Collider::Kind::Mesh) {
    // With position (5, 0, 0), centre (0, 1, 0), scale 2 and a turn of 90 degrees about z, the
    // offset is (0, 2, 0). Most shapes turn it to (-2, 0, 0) and land at (3, 0, 0); a character
    // skips the turn and lands at (5, 2, 0).
    Vec3 offset = c.center() * scale;
    o = c.kind() == Collider::Kind::Character ? position + offset : position + rotation * offset;
  }
  return btTransform(to_bt(r), to_bt(o));
}

bool PhysicsWorld::Impl::finite_pose(const Collider& c) {
  // Checked before anything reaches Bullet, because a NaN or infinity there would spoil the bounds
  // the broadphase sorts by. This must cover the same values as Pose::finite.
  const Transform& t = c.transform();
  return is_finite(t.position()) && finite_q(t.rotation()) && is_finite(t.lossy_scale()) && is_finite(c.center());
}

void PhysicsWorld::Impl::build_shape(ColliderProxy* p) {
  Collider& c = *p->collider;
  // Freed from user to used: the mesh shape points into mesh_array, which points into the two
  // vectors. The old shape is gone after this, so a caller whose Bullet object still uses it has
  // to set the new one before the next step.
  p->shape.reset();
  p->mesh_array.reset();
  p->mesh_vertices.clear();
  p->mesh_indices.clear();
  Vec3 scale = c.transform().lossy_scale();
  switch (c.kind()) {
    case Collider::Kind::Box:
      p->shape = std::make_unique<btBoxShape>(to_bt(static_cast<BoxCollider&>(c).world_half_extents()));
      break;
    case Collider::Kind::Sphere:
      p->shape = std::make_unique<btSphereShape>(static_cast<SphereCollider&>(c).world_radius());
      break;
    case Collider::Kind::Capsule: {
      auto& cap = static_cast<CapsuleCollider&>(c);
      // Bullet's capsule height is the distance between the centres of the two caps, not the full
      // length. Radius 0.5 and half segment 0.5 give a height of 1 and a capsule 2 long.
      p->shape = std::make_unique<btCapsuleShape>(cap.world_radius(), 2.0f * cap.world_half_segment());
      break;
    }
    case Collider::Kind::Character: {
      float radius = 0.0f, half_segment = 0.0f;
      c.capsule_extent(radius, half_segment);
      p->shape = std::make_unique<btCapsuleShape>(radius, 2.0f * half_segment);
      break;
    }
    case Collider::Kind::Mesh: {
      auto& mesh = static_cast<MeshCollider&>(c);
      // Leaves the shape null, so code that uses a mesh's shape must allow for that;
      // place_standalone tests for it.
      if (mesh.triangle_count() == 0) break;
      for (const Vec3& v : mesh.vertices()) {
        // Centre and scale are baked in here: vertex (1, 0, 0) with centre (0, 1, 0) and scale 2
        // becomes (2, 2, 0). Adding the centre in collider_world as well would count it twice.
        Vec3 w = (v + c.center()) * scale;
        p->mesh_vertices.insert(p->mesh_vertices.end(), {w.x, w.y, w.z});
      }
      for (uint32_t i : mesh.indices()) p->mesh_indices.push_back(static_cast<int>(i));
      // Bullet keeps these pointers and copies nothing, so both vectors must stay unchanged for as
      // long as the shape lives. The strides are three ints per triangle and three floats per
      // vertex.
      p->mesh_array = std::make_unique<btTriangleIndexVertexArray>(
          mesh.triangle_count(), p->mesh_indices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(mesh.vertices().size()), p->mesh_vertices.data(), 3 * static_cast<int>(sizeof(float)));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(p->mesh_array.get(), true);
      shape->setMargin(0.01f);
      p->shape = std::move(shape);
      break;
    }
  }
  // Recorded for an empty mesh too, so ensure_shape does not build it again until its scale or
  // data changes.
  p->built_scale = scale;
  p->shape_dirty = false;
}
void PhysicsWorld::Impl::ensure_shape(ColliderProxy* p) {
  if (p->shape_dirty || p->collider->transform().lossy_scale() != p->built_scale) build_shape(p);
}

// ---------------------------------------------------------------- placement

PhysicsWorld::Impl::BodyProxy* PhysicsWorld::Impl::find_body(const Collider& c) {
  // Starts at the collider's own object and climbs, so the nearest registered body wins. A
  // RigidBody that is not registered is passed over and the search goes on to the parents.
  for (const GameObject* o = &c.game_object(); o;) {
    for (auto& comp : o->components()) {
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->proxy_ && rb->proxy_->registered)
        return rb->proxy_;
    }
    const Transform* parent = o->transform().parent();
    o = parent ? &parent->game_object() : nullptr;
  }
  return nullptr;
}
// Colliders refused here stand alone even below a rigid body. A trigger still gets its owner_body,
// which test_trigger_pair uses to ignore the parts of that same body.
bool PhysicsWorld::Impl::joins_body(const Collider& c) {
  return !c.is_trigger() && c.kind() != Collider::Kind::Mesh && c.kind() != Collider::Kind::Character;
}

void PhysicsWorld::Impl::mark_bad(ColliderProxy* p) {
  if (!p->bad_logged) {
    log_error("Physics: the collider on '" + object_name(*p->collider) +
              "' has a non-finite position, rotation or scale; it is left out of physics until it is valid");
    p->bad_logged = true;
  }
  // The flag keeps the proxy from entering the list twice. unplace clears it and drops the entry,
  // but leaves bad_logged set.
  if (!p->bad_pose) {
    p->bad_pose = true;
    bad_colliders.push_back(p);
  }
}

// Expects a proxy that is not placed yet. A bad pose leaves it at Placement::None in the waiting
// list, with owner_body already set.
void PhysicsWorld::Impl::place(ColliderProxy* p) {
  Collider& c = *p->collider;
  p->owner_body = c.kind() == Collider::Kind::Character ? nullptr : find_body(c);
  if (!finite_pose(c)) {
    mark_bad(p);
    return;
  }
  if (joins_body(c) && p->owner_body) {
    BodyProxy* b = p->owner_body;
    p->placement = Placement::InBody;
    p->body = b;
    b->children.push_back(p);
    ++p->stamp;
    rebuild_body(b);
    return;
  }
  place_standalone(p);
}

void PhysicsWorld::Impl::place_standalone(ColliderProxy* p) {
  Collider& c = *p->collider;
  ensure_shape(p);
  if (!p->shape) return;  // an empty mesh takes no part
  btTransform t = collider_world(c);
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(p->shape.get());
  obj->setWorldTransform(t);
  obj->setInterpolationWorldTransform(t);
  obj->setUserPointer(p);
  // The tag says what the user pointer refers to: a ColliderProxy here, a BodyProxy in
  // rebuild_body. Code such as detect_triggers casts by it, so the two must be set together.
  obj->setUserIndex(kColliderTag);
  obj->setFriction(c.friction());
  int group, mask;
  bool is_static = false;
  if (c.kind() == Collider::Kind::Character) {
    obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    group = kGroupCharacter;
    mask = kGroupDynamic;
  } else if (c.is_trigger()) {
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    group = kGroupTrigger;
    // Bullet's default filter pairs two objects only if each one's group is in the other's mask.
    // Zero therefore gives a trigger no simulated contacts; detect_triggers finds its overlaps by
    // its own broadphase queries.
    mask = 0;
  } else {
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    group = kGroupStatic;
    mask = kGroupDynamic;
    is_static = true;
  }
  dyn.addCollisionObject(obj.get(), group, mask);
  // Triggers keep candidate lists from step to step. Without this flag their next pass could miss
  // the new object.
  candidates_stale = true;
  if (c.kind() == Collider::Kind::Character) {
    obj->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Static and trigger objects sleep: the simulation skips their bounds; we update them on moves.
    obj->forceActivationState(ISLAND_SLEEPING);
  }
  p->object = std::move(obj);
  p->placement = Placement::Standalone;
  p->seen_version = c.transform().version();
  ++p->stamp;
  list_add(standalone, p, &ColliderProxy::standalone_index);
  if (c.is_trigger()) list_add(triggers, p, &ColliderProxy::trigger_index);
  // Bullet does not test a sleeping body against a static object, so a body at rest would not
  // notice a wall that appears in it until something else woke it.
  if (is_static) wake_bodies_near(p->object.get());
}

void PhysicsWorld::Impl::unplace(ColliderProxy* p) {
  if (p->placement == Placement::Standalone) {
    dyn.removeCollisionObject(p->object.get());
    // Candidate lists hold raw pointers to this object, which is freed on the next line. The flag
    // makes detect_triggers replace the lists before it reads them.
    candidates_stale = true;
    p->object.reset();
    list_remove(standalone, p, &ColliderProxy::standalone_index);
    list_remove(triggers, p, &ColliderProxy::trigger_index);
  } else if (p->placement == Placement::InBody) {
    BodyProxy* b = p->body;
    // The child must leave the list before rebuild_body runs, since the new shape and inertia are
    // made from whatever the list holds.
    erase_value(b->children, p);
    p->body = nullptr;
    p->placement = Placement::None;
    rebuild_body(b);
  }
  p->placement = Placement::None;
  p->body = nullptr;
  ++p->stamp;
  if (p->bad_pose) {
    p->bad_pose = false;
    erase_value(bad_colliders, p);
  }
}

void PhysicsWorld::Impl::wake_bodies_near(btCollisionObject* obj) {
  if (bodies.empty()) return;
  btVector3 mn, mx;
  // Compares bounds only, so a body that is close but not touching may wake too. That costs a
  // little work and changes nothing else.
  obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
  Candidates found;
  broadphase.aabbTest(mn, mx, found);
  for (btCollisionObject* o : found.found)
    if (o->getUserIndex() == kBodyTag) o->activate(true);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::remove_body(BodyProxy* b) {
  // Only takes the body out of the simulation. The btRigidBody itself is kept, which is how its
  // velocity survives a rebuild.
  if (!b->in_world) return;
  // Has to come before the removal, while the body is still in the world, so that no constraint is
  // left pointing at a body outside it. The joint can be made again by join_waiting before a step.
  joints.body_leaving(b->body.get());
  dyn.removeRigidBody(b->body.get());
  candidates_stale = true;
  b->in_world = false;
  list_remove(bodies, b, &BodyProxy::list_index);
}

void PhysicsWorld::Impl::apply_gravity(BodyProxy* b) {
  const RigidBody& rb = *b->rb;
  b->body->setGravity(rb.use_gravity() && !rb.is_kinematic() ? to_bt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::rebuild_body(BodyProxy* b) {
  // Shape, mass and collision groups are changed with the body out of the world, and adding it
  // again makes Bullet take up the new values. This also has to precede ensure_shape, which may
  // free a shape the body still uses.
  remove_body(b);
  // A body that is no longer registered stops here, so calling this after clearing the flag is a
  // plain removal.
  if (!b->registered) return;
  RigidBody& rb = *b->rb;
  const Transform& t = rb.transform();
  btTransform body_t(to_bt(t.rotation()), to_bt(t.position()));
  if (!finite_transform(body_t)) {
    if (!b->bad_logged) {
      log_error("Physics: the rigid body on '" + rb.game_object().name() +
                "' has a non-finite position or rotation; it is left out of physics until it is valid");
      b->bad_logged = true;
    }
    if (!b->bad_pose) {
      b->bad_pose = true;
      bad_bodies.push_back(b);
    }
    // The children stay listed and marked InBody, so a later rebuild with a valid pose picks them
    // up as they are.
    return;
  }
  btTransform inverse = body_t.inverse();
  for (ColliderProxy* child : b->children) {
    ensure_shape(child);
    // The child's pose as seen from the body: with an unturned body at (10, 0, 0) and a collider
    // centred at (10, 1, 0), local is (0, 1, 0). That is not the identity, so this body gets a
    // compound.
    child->local = inverse * collider_world(*child->collider);
    child->seen_version = child->collider->transform().version();
  }
  // One collider centred on the body (the usual case) is used as it is; anything else becomes a
  // compound, which costs more in every contact.
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = nullptr;
  if (b->children.size() == 1 && same_transform(b->children[0]->local, btTransform::getIdentity())) {  // direct
    // Set to the exact identity because Bullet now puts the shape right at the body's origin, and
    // detect_triggers places the child by the body's transform times local.
    b->children[0]->local = btTransform::getIdentity();
    shape = b->children[0]->shape.get();
  } else {
    // A body without colliders also comes here and gets an empty compound, as Bullet needs some
    // shape to work with.
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->children.size()));
    for (ColliderProxy* child : b->children) compound->addChildShape(child->local, child->shape.get());
    shape = compound.get();
  }
  bool kinematic = rb.is_kinematic();
  btScalar mass = kinematic ? 0.0f : rb.mass();
  btVector3 inertia(0, 0, 0);
  // An empty compound has no usable extent, so inertia stays zero. Bullet reads zero inertia as an
  // infinite one, and such a body moves but is not turned by torques.
  if (!kinematic && !b->children.empty()) shape->calculateLocalInertia(mass, inertia);
  if (!b->body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b);
    b->body->setUserIndex(kBodyTag);
    b->body->setSleepingThresholds(0.2f, 0.25f);
    b->body->setDamping(0.0f, 0.05f);
    b->built_kinematic = kinematic;
  } else {
    // The body must point to the new shape before the old compound is freed by the move into
    // b->compound below.
    b->body->setCollisionShape(shape);
    b->body->setMassProps(mass, inertia);
    b->body->updateInertiaTensor();
  }
  b->compound = std::move(compound);
  btRigidBody* body = b->body.get();
  apply_body_friction(b);
  if (b->built_kinematic != kinematic) {
    // Switching either way starts the body from rest.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    b->built_kinematic = kinematic;
  }
  // setMassProps marks a body of mass zero as static, which would leave a kinematic body with both
  // flags. Both are cleared and the right one is set again.
  int flags =
      body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body->setCollisionFlags(flags);
  // Gravity is ours (per body); gyroscopic torque is left out, as props do not need it.
  body->setFlags((body->getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  body->setWorldTransform(body_t);
  body->setInterpolationWorldTransform(body_t);
  body->setAngularFactor(rb.freeze_rotation() ? 0.0f : 1.0f);
  if (rb.freeze_rotation()) body->setAngularVelocity(btVector3(0, 0, 0));
  // Zero means nothing is pending, so a moving body keeps its speed when a collider joins or
  // leaves it. This comes after the reset to rest above, so a velocity requested along with a
  // switch of kind still counts.
  if (rb.pending_velocity_ != Vec3(0.0f)) body->setLinearVelocity(to_bt(rb.pending_velocity_));
  if (rb.pending_angular_ != Vec3(0.0f)) body->setAngularVelocity(to_bt(rb.pending_angular_));
  rb.pending_velocity_ = Vec3(0.0f);
  rb.pending_angular_ = Vec3(0.0f);
  bool solid = !b->children.empty();
  int group = kinematic ? kGroupKinematic : kGroupDynamic;
  int mask = 0;
  // Kinematic bodies meet dynamic ones only; dynamic bodies meet all solid groups. With no
  // colliders the mask stays 0 and the body passes through everything.
  if (solid) mask = kinematic ? kGroupDynamic : (kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupCharacter);
  dyn.addRigidBody(body, group, mask);
  candidates_stale = true;
  // Forced because setActivationState does not leave DISABLE_DEACTIVATION, the state a body that
  // was kinematic until now still has.
  body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body->setDeactivationTime(0.0f);
  // Bullet stores gravity as a force, mass times acceleration, so the mass must be set first: 2 kg
  // at 10 m/s² gives 20 N.
  apply_gravity(b);
  b->in_world = true;
  b->written = body_t;
  b->seen_version = t.version();
  ++b->stamp;
  list_add(bodies, b, &BodyProxy::list_index);
}

// Bullet keeps one friction per collision object: a body takes the lowest of its colliders'.
void PhysicsWorld::Impl::apply_body_friction(BodyProxy* b) {
  if (!b->body) return;
  float f = 0.5f;
  for (size_t i = 0; i < b->children.size(); ++i) {
    float cf = b->children[i]->collider->friction();
    // The first collider replaces the default instead of being compared with it: 0.8 and 0.9 give
    // 0.8, not 0.5. The default holds only for a body without colliders.
    f = i == 0 ? cf : std::min(f, cf);
  }
  b->body->setFriction(f);
}

// Colliders below `b`'s object that should now belong to it (or, after it left, elsewhere).
void PhysicsWorld::Impl::regroup_subtree(GameObject& root) {
  std::vector<Collider*> colliders = root.get_components_in_children<Collider>(true);
  // Bodies that gain or lose a collider are gathered here and rebuilt at the end, once each.
  // Moving three colliders from one body to another costs two rebuilds instead of six.
  std::vector<BodyProxy*> touched;
  for (Collider* c : colliders) {
    ColliderProxy* p = c->proxy_;
    if (!p || !p->registered) continue;
    BodyProxy* want = c->kind() == Collider::Kind::Character ? nullptr : find_body(*c);
    p->owner_body = want;
    BodyProxy* target = joins_body(*c) ? want : nullptr;
    bool in_target =
        target ? (p->placement == Placement::InBody && p->body == target) : p->placement == Placement::Standalone;
    // A collider with a bad pose is left in its waiting list; its owner_body is already up to date
    // by now.
    if (in_target || p->bad_pose) continue;
    if (p->placement == Placement::Standalone) {
      unplace(p);
    } else if (p->placement == Placement::InBody) {
      BodyProxy* old = p->body;
      // Done by hand because unplace would rebuild the old body for each collider taken from it.
      erase_value(old->children, p);
      p->placement = Placement::None;
      p->body = nullptr;
      touched.push_back(old);
    }
    if (target) {
      p->placement = Placement::InBody;
      p->body = target;
      target->children.push_back(p);
      ++p->stamp;
      touched.push_back(target);
    } else {
      place_standalone(p);
    }
  }
  // Sorted by address only to bring duplicates together for std::unique. Until the loop below has
  // run, the Bullet shapes of these bodies still show the old grouping, so no step may come in
  // between.
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (BodyProxy* b : touched) rebuild_body(b);
}

}  // namespace engine
