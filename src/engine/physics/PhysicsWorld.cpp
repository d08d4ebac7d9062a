#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointSet.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace physics_detail {

constexpr size_t kNoIndex = std::numeric_limits<size_t>::max();

// What a Bullet collision object's user pointer refers to.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
constexpr int kQueryTag = 3;

// Broadphase groups. Bullet pairs only dynamic bodies with everything solid; triggers are in the
// broadphase only for our own queries (mask 0), and statics never pair with statics.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupCharacter = btBroadphaseProxy::CharacterFilter;
constexpr int kGroupTrigger = 64;

enum class Placement { None, Standalone, InBody };

struct BodyProxy;

struct ColliderProxy {
  Collider* collider = nullptr;
  uint64_t id = 0;
  bool registered = false;  // enabled and active (between on_enable and on_disable)
  Placement placement = Placement::None;
  BodyProxy* body = nullptr;        // when InBody
  BodyProxy* owner_body = nullptr;  // the body this (trigger) collider moves with, for pair filtering
  std::unique_ptr<btCollisionShape> shape;
  std::vector<float> mesh_vertices;
  std::vector<int> mesh_indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_array;
  std::unique_ptr<btCollisionObject> object;  // when Standalone
  Vec3 built_scale{std::numeric_limits<float>::quiet_NaN()};
  bool shape_dirty = true;
  bool bad_pose = false;
  bool bad_logged = false;
  uint64_t seen_version = 0;
  uint64_t stamp = 1;  // changes whenever its simulated pose or shape changes
  btTransform local = btTransform::getIdentity();  // pose relative to the body (InBody)
  size_t standalone_index = kNoIndex;
  size_t trigger_index = kNoIndex;
  size_t all_index = kNoIndex;
};

struct BodyProxy {
  RigidBody* rb = nullptr;
  bool registered = false;
  bool in_world = false;
  bool bad_pose = false;
  bool bad_logged = false;
  bool built_kinematic = false;
  std::unique_ptr<btCompoundShape> compound;  // null when the body uses its one child's shape directly
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> children;
  uint64_t seen_version = 0;
  uint64_t stamp = 1;
  btVector3 prev_velocity{0, 0, 0};
  btTransform written = btTransform::getIdentity();  // pose last mirrored to or from the transform
  size_t list_index = kNoIndex;
};

}  // namespace physics_detail

using namespace physics_detail;

namespace {

btVector3 to_bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 to_vec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion to_bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat to_quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
bool finite_q(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

bool same_transform(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

std::string object_name(const Collider& c) { return c.game_object().name(); }

// Every awakened, not dying component of an active object gets `fn` (enabled or not).
// Walks by index: a hook may add components (the list may grow), and components are only
// deleted at the end of the frame, never while events are dispatched.
template <class F>
void deliver(GameObject& o, F&& fn) {
  for (size_t i = 0; i < o.components().size(); ++i) {
    if (!o.active_in_hierarchy() || o.pending_destroy()) return;
    Component* c = o.components()[i].get();
    if (!c->awakened() || c->pending_destroy()) continue;
    fn(*c);
  }
}

// The dispatcher lets our own pair tests run between objects that the simulation would skip
// (static against static, sleeping against sleeping).
class QueryDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool query_mode = false;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (query_mode) return true;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Collects the deepest touching point of a pair test. The normal is turned to point from the
// second shape towards the first.
struct PairResult : btManifoldResult {
  PairResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
      : btManifoldResult(a, b), first(a->getCollisionObject()) {}
  void addContactPoint(const btVector3& normal_on_b, const btVector3& point, btScalar depth) override {
    if (depth > 0.0f) return;
    btVector3 n = normal_on_b;
    // Contact normals follow the order of the algorithm's manifold, which may be swapped.
    if (m_manifoldPtr && m_manifoldPtr->getBody0() != first) n = -n;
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

struct PairInfo {
  bool hit = false;
  btScalar deepest = 0.0f;
  btVector3 normal{0, 0, 0};
};

struct Candidates : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*> found;
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

struct PairKey {
  uint64_t a, b;  // a < b
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};
PairKey make_key(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

// Reach is inclusive, but Bullet's segment and sweep tests only report what lies strictly before
// the end of the segment: they are run this much further and what lies past the reach is dropped.
btScalar query_slack(btScalar length) { return 0.01f + length * 1e-3f; }
// Sweep distances are a fraction of the swept length and carry its rounding: two this close are
// the same distance, and one this far past the reach is at the reach.
btScalar sweep_rounding(btScalar length) { return std::max(length, btScalar(1)) * 2e-6f; }

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(World& w) : world(w) {
    // Bullet leaves its closed-form sphere–box contact switched off by default and uses the
    // general (much slower) convex test; it is exact, so props resting on boxes use it.
    sphere_box_swapped.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphere_box);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &sphere_box_swapped);
    dyn.setGravity(to_bt(gravity));
    dyn.setForceUpdateAllAabbs(false);
    // Six solver passes (as common game engines do) hold stacks of props well enough and cost
    // little; Bullet's default is ten.
    dyn.getSolverInfo().m_numIterations = 6;
  }

  World& world;
  btSphereBoxCollisionAlgorithm::CreateFunc sphere_box;
  btSphereBoxCollisionAlgorithm::CreateFunc sphere_box_swapped;
  btDefaultCollisionConfiguration config;
  QueryDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  uint64_t next_id = 1;
  uint64_t step = 0;
  uint64_t synced_changes = std::numeric_limits<uint64_t>::max();

  std::vector<std::unique_ptr<ColliderProxy>> all;  // every collider that ever took part, until destroyed
  std::vector<ColliderProxy*> standalone;
  std::vector<ColliderProxy*> triggers;
  std::vector<BodyProxy*> bodies;  // in the simulation
  std::vector<std::unique_ptr<BodyProxy>> all_bodies;
  // Declared after the bodies: its constraints go before the bodies they join.
  JointSet joints{dyn};
  std::vector<Joint*> joint_components;  // registered joints
  std::vector<ColliderProxy*> bad_colliders;
  std::vector<BodyProxy*> bad_bodies;

  struct TriggerPair {
    Ref<Collider> a, b;  // a has the lower id
    uint64_t seen_step = 0;
    uint64_t stamp_a = 0, stamp_b = 0;
    bool cached = false;
    bool overlapping = false;
    bool reported = false;  // enter raised, exit not yet
  };
  std::map<PairKey, TriggerPair> trigger_pairs;
  struct ContactPair {
    uint64_t seen_step = 0;
  };
  std::map<PairKey, ContactPair> contact_pairs;

  // Persistent query shapes (not in the world).
  btSphereShape query_sphere{1.0f};
  btCollisionObject query_object;

  ~Impl() {
    for (Joint* j : joint_components) {
      j->proxy_ = nullptr;
      j->physics_ = nullptr;
    }
    joints.clear();
    for (auto& p : all) {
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

  // ---------------------------------------------------------------- lists

  template <class T>
  static void list_add(std::vector<T*>& list, T* item, size_t T::*index) {
    if (item->*index != kNoIndex) return;
    item->*index = list.size();
    list.push_back(item);
  }
  template <class T>
  static void list_remove(std::vector<T*>& list, T* item, size_t T::*index) {
    size_t i = item->*index;
    if (i == kNoIndex) return;
    list[i] = list.back();
    list[i]->*index = i;
    list.pop_back();
    item->*index = kNoIndex;
  }
  template <class T>
  static void erase_value(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

  // ---------------------------------------------------------------- geometry

  static btTransform collider_world(const Collider& c) {
    const Transform& t = c.transform();
    Quat r = c.kind() == Collider::Kind::Character ? quat_identity() : t.rotation();
    Vec3 o = c.kind() == Collider::Kind::Mesh ? t.position() : c.world_center();
    return btTransform(to_bt(r), to_bt(o));
  }
  static bool finite_transform(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
  }
  static bool finite_pose(const Collider& c) {
    const Transform& t = c.transform();
    return is_finite(t.position()) && finite_q(t.rotation()) && is_finite(t.lossy_scale()) &&
           is_finite(c.center());
  }

  void build_shape(ColliderProxy* p) {
    Collider& c = *p->collider;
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
        p->shape = std::make_unique<btCapsuleShape>(cap.world_radius(), 2.0f * cap.world_half_segment());
        break;
      }
      case Collider::Kind::Character: {
        auto& cc = static_cast<CharacterController&>(c);
        p->shape = std::make_unique<btCapsuleShape>(cc.world_radius(), 2.0f * cc.world_half_segment());
        break;
      }
      case Collider::Kind::Mesh: {
        auto& mesh = static_cast<MeshCollider&>(c);
        if (mesh.triangle_count() == 0) break;
        for (const Vec3& v : mesh.vertices()) {
          Vec3 w = (v + c.center()) * scale;
          p->mesh_vertices.insert(p->mesh_vertices.end(), {w.x, w.y, w.z});
        }
        for (uint32_t i : mesh.indices()) p->mesh_indices.push_back(static_cast<int>(i));
        p->mesh_array = std::make_unique<btTriangleIndexVertexArray>(
            mesh.triangle_count(), p->mesh_indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh.vertices().size()), p->mesh_vertices.data(), 3 * static_cast<int>(sizeof(float)));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(p->mesh_array.get(), true);
        shape->setMargin(0.01f);
        p->shape = std::move(shape);
        break;
      }
    }
    p->built_scale = scale;
    p->shape_dirty = false;
  }
  void ensure_shape(ColliderProxy* p) {
    if (p->shape_dirty || p->collider->transform().lossy_scale() != p->built_scale) build_shape(p);
  }

  // ---------------------------------------------------------------- placement

  static BodyProxy* find_body(const Collider& c) {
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
  static bool joins_body(const Collider& c) {
    return !c.is_trigger() && c.kind() != Collider::Kind::Mesh && c.kind() != Collider::Kind::Character;
  }

  void mark_bad(ColliderProxy* p) {
    if (!p->bad_logged) {
      log_error("Physics: the collider on '" + object_name(*p->collider) +
                "' has a non-finite position, rotation or scale; it is left out of physics until it is valid");
      p->bad_logged = true;
    }
    if (!p->bad_pose) {
      p->bad_pose = true;
      bad_colliders.push_back(p);
    }
  }

  void place(ColliderProxy* p) {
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

  void place_standalone(ColliderProxy* p) {
    Collider& c = *p->collider;
    ensure_shape(p);
    if (!p->shape) return;  // an empty mesh takes no part
    btTransform t = collider_world(c);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(p->shape.get());
    obj->setWorldTransform(t);
    obj->setInterpolationWorldTransform(t);
    obj->setUserPointer(p);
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
      mask = 0;
    } else {
      obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      group = kGroupStatic;
      mask = kGroupDynamic;
      is_static = true;
    }
    dyn.addCollisionObject(obj.get(), group, mask);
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
    if (is_static) wake_bodies_near(p->object.get());
  }

  void unplace(ColliderProxy* p) {
    if (p->placement == Placement::Standalone) {
      dyn.removeCollisionObject(p->object.get());
      p->object.reset();
      list_remove(standalone, p, &ColliderProxy::standalone_index);
      list_remove(triggers, p, &ColliderProxy::trigger_index);
    } else if (p->placement == Placement::InBody) {
      BodyProxy* b = p->body;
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

  void wake_bodies_near(btCollisionObject* obj) {
    if (bodies.empty()) return;
    btVector3 mn, mx;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
    Candidates found;
    broadphase.aabbTest(mn, mx, found);
    for (btCollisionObject* o : found.found)
      if (o->getUserIndex() == kBodyTag) o->activate(true);
  }

  // ---------------------------------------------------------------- bodies

  void remove_body(BodyProxy* b) {
    if (!b->in_world) return;
    joints.body_leaving(b->body.get());
    dyn.removeRigidBody(b->body.get());
    b->in_world = false;
    list_remove(bodies, b, &BodyProxy::list_index);
  }

  void apply_gravity(BodyProxy* b) {
    const RigidBody& rb = *b->rb;
    b->body->setGravity(rb.use_gravity() && !rb.is_kinematic() ? to_bt(gravity) : btVector3(0, 0, 0));
  }

  void rebuild_body(BodyProxy* b) {
    remove_body(b);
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
      return;
    }
    btTransform inverse = body_t.inverse();
    for (ColliderProxy* child : b->children) {
      ensure_shape(child);
      child->local = inverse * collider_world(*child->collider);
      child->seen_version = child->collider->transform().version();
    }
    // One collider centred on the body (the usual case) is used as it is; anything else becomes a
    // compound, which costs more in every contact.
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    if (b->children.size() == 1 && same_transform(b->children[0]->local, btTransform::getIdentity())) {  // direct
      b->children[0]->local = btTransform::getIdentity();
      shape = b->children[0]->shape.get();
    } else {
      compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->children.size()));
      for (ColliderProxy* child : b->children) compound->addChildShape(child->local, child->shape.get());
      shape = compound.get();
    }
    bool kinematic = rb.is_kinematic();
    btScalar mass = kinematic ? 0.0f : rb.mass();
    btVector3 inertia(0, 0, 0);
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
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    // Gravity is ours (per body); gyroscopic torque is left out, as props do not need it.
    body->setFlags((body->getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body->setWorldTransform(body_t);
    body->setInterpolationWorldTransform(body_t);
    body->setAngularFactor(rb.freeze_rotation() ? 0.0f : 1.0f);
    if (rb.freeze_rotation()) body->setAngularVelocity(btVector3(0, 0, 0));
    if (rb.pending_velocity_ != Vec3(0.0f)) body->setLinearVelocity(to_bt(rb.pending_velocity_));
    if (rb.pending_angular_ != Vec3(0.0f)) body->setAngularVelocity(to_bt(rb.pending_angular_));
    rb.pending_velocity_ = Vec3(0.0f);
    rb.pending_angular_ = Vec3(0.0f);
    bool solid = !b->children.empty();
    int group = kinematic ? kGroupKinematic : kGroupDynamic;
    int mask = 0;
    if (solid) mask = kinematic ? kGroupDynamic : (kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupCharacter);
    dyn.addRigidBody(body, group, mask);
    body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
    apply_gravity(b);
    b->in_world = true;
    b->written = body_t;
    b->seen_version = t.version();
    ++b->stamp;
    list_add(bodies, b, &BodyProxy::list_index);
  }

  // Bullet keeps one friction per collision object: a body takes the lowest of its colliders'.
  static void apply_body_friction(BodyProxy* b) {
    if (!b->body) return;
    float f = 0.5f;
    for (size_t i = 0; i < b->children.size(); ++i) {
      float cf = b->children[i]->collider->friction();
      f = i == 0 ? cf : std::min(f, cf);
    }
    b->body->setFriction(f);
  }

  // Colliders below `b`'s object that should now belong to it (or, after it left, elsewhere).
  void regroup_subtree(GameObject& root) {
    std::vector<Collider*> colliders = root.get_components_in_children<Collider>(true);
    std::vector<BodyProxy*> touched;
    for (Collider* c : colliders) {
      ColliderProxy* p = c->proxy_;
      if (!p || !p->registered) continue;
      BodyProxy* want = c->kind() == Collider::Kind::Character ? nullptr : find_body(*c);
      p->owner_body = want;
      BodyProxy* target = joins_body(*c) ? want : nullptr;
      bool in_target = target ? (p->placement == Placement::InBody && p->body == target)
                              : p->placement == Placement::Standalone;
      if (in_target || p->bad_pose) continue;
      if (p->placement == Placement::Standalone) {
        unplace(p);
      } else if (p->placement == Placement::InBody) {
        BodyProxy* old = p->body;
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
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (BodyProxy* b : touched) rebuild_body(b);
  }

  // ---------------------------------------------------------------- transform mirroring

  void sync() {
    uint64_t changes = Transform::change_count();
    if (changes == synced_changes && bad_colliders.empty() && bad_bodies.empty()) return;
    synced_changes = changes;

    std::vector<ColliderProxy*> gone_bad;
    for (ColliderProxy* p : standalone) {
      Collider& c = *p->collider;
      uint64_t v = c.transform().version();
      if (v == p->seen_version) continue;
      p->seen_version = v;
      if (!finite_pose(c)) {
        gone_bad.push_back(p);
        continue;
      }
      btCollisionObject* obj = p->object.get();
      if (c.transform().lossy_scale() != p->built_scale) {
        build_shape(p);
        obj->setCollisionShape(p->shape.get());
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), &dispatcher);
      }
      btTransform t = collider_world(c);
      obj->setWorldTransform(t);
      dyn.updateSingleAabb(obj);
      ++p->stamp;
      if (p->object->isStaticObject() && !c.is_trigger()) wake_bodies_near(obj);
    }
    for (ColliderProxy* p : gone_bad) {
      unplace(p);
      mark_bad(p);
    }

    std::vector<BodyProxy*> rebuild;
    for (BodyProxy* b : bodies) {
      const Transform& t = b->rb->transform();
      uint64_t v = t.version();
      bool moved = v != b->seen_version;
      bool child_moved = false;
      bool rescaled = false;
      for (ColliderProxy* child : b->children) {
        const Transform& ct = child->collider->transform();
        if (ct.version() == child->seen_version && !moved) continue;
        if (ct.lossy_scale() != child->built_scale) {
          rescaled = true;
          break;
        }
        if (&child->collider->game_object() == &b->rb->game_object()) {
          child->seen_version = ct.version();  // it moves with the body
        } else if (ct.version() != child->seen_version) {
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
      if (moved && !same_transform(body_t, b->written)) {
        body->setWorldTransform(body_t);
        if (!b->rb->is_kinematic()) {
          body->setInterpolationWorldTransform(body_t);
          body->activate(true);
        }
        b->written = body_t;
        ++b->stamp;
      }
      if (child_moved) {
        btTransform inverse = body_t.inverse();
        bool changed = false;
        for (size_t i = 0; i < b->children.size(); ++i) {
          ColliderProxy* child = b->children[i];
          if (&child->collider->game_object() == &b->rb->game_object()) continue;
          child->seen_version = child->collider->transform().version();
          if (!finite_pose(*child->collider)) continue;
          btTransform local = inverse * collider_world(*child->collider);
          if (same_transform(local, child->local)) continue;
          if (!b->compound) {
            rebuild.push_back(b);  // its only child moved off the body's origin
            changed = false;
            break;
          }
          child->local = local;
          b->compound->updateChildTransform(static_cast<int>(i), local, false);
          ++child->stamp;
          changed = true;
        }
        if (changed) {
          b->compound->recalculateLocalAabb();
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
    }
    for (BodyProxy* b : rebuild) rebuild_body(b);

    if (!bad_colliders.empty()) {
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

  // ---------------------------------------------------------------- shapes of a proxy

  struct ShapeRef {
    const btCollisionShape* shape = nullptr;
    btTransform transform;
    const btCollisionObject* object = nullptr;
  };
  static ShapeRef shape_of(ColliderProxy* p) {
    ShapeRef r;
    if (p->placement == Placement::Standalone) {
      r.shape = p->object->getCollisionShape();
      r.transform = p->object->getWorldTransform();
      r.object = p->object.get();
    } else if (p->placement == Placement::InBody) {
      r.shape = p->shape.get();
      r.transform = p->body->body->getWorldTransform() * p->local;
      r.object = p->body->body.get();
    }
    return r;
  }
  static uint64_t pose_stamp(ColliderProxy* p) {
    return p->placement == Placement::InBody ? p->stamp + p->body->stamp : p->stamp;
  }
  static ColliderProxy* proxy_of(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kColliderTag) return static_cast<ColliderProxy*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyTag) {
      auto* b = static_cast<BodyProxy*>(o->getUserPointer());
      if (b->children.empty()) return nullptr;
      if (child < 0 || child >= static_cast<int>(b->children.size())) child = 0;
      return b->children[static_cast<size_t>(child)];
    }
    return nullptr;
  }

  // Exact test of two shapes; fills `out` with the deepest point (normal from b towards a).
  bool pair_test(const ShapeRef& a, const ShapeRef& b, PairInfo* out = nullptr) {
    btCollisionObjectWrapper wa(nullptr, a.shape, a.object, a.transform, -1, -1);
    btCollisionObjectWrapper wb(nullptr, b.shape, b.object, b.transform, -1, -1);
    dispatcher.query_mode = true;
    btCollisionAlgorithm* algo = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    bool hit = false;
    if (algo) {
      PairResult result(&wa, &wb);
      algo->processCollision(&wa, &wb, dyn.getDispatchInfo(), &result);
      algo->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(algo);
      hit = result.hit;
      if (out) {
        out->hit = result.hit;
        out->deepest = result.deepest;
        out->normal = result.normal;
      }
    }
    dispatcher.query_mode = false;
    return hit;
  }

  // ---------------------------------------------------------------- closed-form overlaps

  // Spheres, capsules and boxes that contain each other's centres are common in trigger volumes,
  // and they are where Bullet's general test is slowest (deep penetration). These pairs are
  // answered here; the rest go to Bullet.
  static btScalar segment_point_dist2(const btVector3& a, const btVector3& b, const btVector3& p) {
    btVector3 ab = b - a;
    btScalar len2 = ab.length2();
    btScalar t = len2 > 0.0f ? btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    return (a + ab * t - p).length2();
  }
  static btScalar segment_segment_dist2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                        const btVector3& q2) {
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
        s = denom > 1e-12f ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
        t = (b * s + f) / e;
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
  static btVector3 closest_in_box(const btTransform& t, const btVector3& half, const btVector3& p) {
    btVector3 local = t.invXform(p);
    for (int i = 0; i < 3; ++i) local[i] = btClamped(local[i], -half[i], half[i]);
    return t * local;
  }
  static bool segment_crosses_box(const btTransform& t, const btVector3& half, const btVector3& a,
                                  const btVector3& b) {
    btVector3 o = t.invXform(a);
    btVector3 d = t.invXform(b) - o;
    btScalar t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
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
    const btTransform* transform = nullptr;
  };
  static Primitive primitive(const ShapeRef& r) {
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
      default:
        break;
    }
    return p;
  }
  // Answers the pair when it can: returns false to leave it to Bullet.
  static bool quick_overlap(const ShapeRef& ra, const ShapeRef& rb, bool& overlap) {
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
  bool overlap_test(const ShapeRef& a, const ShapeRef& b) {
    bool overlap = false;
    if (quick_overlap(a, b, overlap)) return overlap;
    return pair_test(a, b);
  }

  static bool passes(ColliderProxy* p, uint32_t mask, bool triggers) {
    Collider& c = *p->collider;
    if (!p->registered) return false;
    if (c.is_trigger() && !triggers) return false;
    return (mask & layer_bit(c.layer())) != 0;
  }

  // ---------------------------------------------------------------- events

  struct Event {
    enum Type { Exit, Enter, Stay, Collide } type;
    Ref<Collider> a, b;
    Vec3 point{0.0f}, normal{0.0f};  // normal from b towards a
    Vec3 velocity_a{0.0f}, velocity_b{0.0f};
  };

  void test_trigger_pair(ColliderProxy* t, ColliderProxy* o) {
    if (t == o) return;
    Collider& tc = *t->collider;
    Collider& oc = *o->collider;
    if (&tc.game_object() == &oc.game_object()) return;
    if (o->placement == Placement::InBody && t->owner_body && o->body == t->owner_body) return;
    PairKey key = make_key(t->id, o->id);
    auto [it, inserted] = trigger_pairs.try_emplace(key);
    TriggerPair& e = it->second;
    if (inserted) {
      e.a = t->id < o->id ? Ref<Collider>(&tc) : Ref<Collider>(&oc);
      e.b = t->id < o->id ? Ref<Collider>(&oc) : Ref<Collider>(&tc);
    }
    if (e.seen_step == step) return;  // two triggers meet twice
    e.seen_step = step;
    ColliderProxy* pa = t->id < o->id ? t : o;
    ColliderProxy* pb = t->id < o->id ? o : t;
    uint64_t sa = pose_stamp(pa), sb = pose_stamp(pb);
    if (e.cached && e.stamp_a == sa && e.stamp_b == sb) return;
    e.overlapping = overlap_test(shape_of(t), shape_of(o));
    e.stamp_a = sa;
    e.stamp_b = sb;
    e.cached = true;
  }

  void detect_triggers(std::vector<Event>& events) {
    Candidates found;
    for (size_t i = 0; i < triggers.size(); ++i) {
      ColliderProxy* t = triggers[i];
      btBroadphaseProxy* handle = t->object->getBroadphaseHandle();
      found.found.clear();
      broadphase.aabbTest(handle->m_aabbMin, handle->m_aabbMax, found);
      for (btCollisionObject* o : found.found) {
        if (o == t->object.get()) continue;
        if (o->getUserIndex() == kColliderTag) {
          test_trigger_pair(t, static_cast<ColliderProxy*>(o->getUserPointer()));
        } else if (o->getUserIndex() == kBodyTag) {
          auto* b = static_cast<BodyProxy*>(o->getUserPointer());
          for (ColliderProxy* child : b->children) {
            btVector3 mn, mx;
            child->shape->getAabb(b->body->getWorldTransform() * child->local, mn, mx);
            if (!TestAabbAgainstAabb2(mn, mx, handle->m_aabbMin, handle->m_aabbMax)) continue;
            test_trigger_pair(t, child);
          }
        }
      }
    }
    std::vector<Event> enters, stays;
    for (auto it = trigger_pairs.begin(); it != trigger_pairs.end();) {
      TriggerPair& e = it->second;
      bool now = e.seen_step == step && e.overlapping;
      if (now && !e.reported) {
        enters.push_back({Event::Enter, e.a, e.b});
        e.reported = true;
      }
      if (now) stays.push_back({Event::Stay, e.a, e.b});
      if (!now && e.reported) {
        events.push_back({Event::Exit, e.a, e.b});
        e.reported = false;
      }
      if (e.seen_step != step) {
        it = trigger_pairs.erase(it);
      } else {
        ++it;
      }
    }
    events.insert(events.end(), enters.begin(), enters.end());
    events.insert(events.end(), stays.begin(), stays.end());
  }

  Vec3 velocity_of(ColliderProxy* p, const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyTag) {
      auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
      return to_vec(b->rb->is_kinematic() ? b->body->getLinearVelocity() : b->prev_velocity);
    }
    if (p && p->collider->kind() == Collider::Kind::Character)
      return static_cast<CharacterController*>(p->collider)->velocity();
    return Vec3(0.0f);
  }

  void detect_collisions(std::vector<Event>& events) {
    struct Touch {
      ColliderProxy* a;
      ColliderProxy* b;
      const btCollisionObject* oa;
      const btCollisionObject* ob;
      btVector3 point{0, 0, 0};
      btVector3 normal{0, 0, 0};
      int count = 0;
    };
    std::map<PairKey, Touch> touches;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int contacts = m->getNumContacts();
      if (contacts == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      auto dynamic = [](const btCollisionObject* o) {
        return o->getUserIndex() == kBodyTag && !static_cast<const BodyProxy*>(o->getUserPointer())->rb->is_kinematic();
      };
      if (!dynamic(o0) && !dynamic(o1)) continue;
      for (int j = 0; j < contacts; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        // Points within the manifold's contact distance already take part in the solver (it
        // stops the bodies before they meet), so they count as touching.
        if (pt.getDistance() > m->getContactBreakingThreshold()) continue;
        ColliderProxy* a = proxy_of(o0, pt.m_index0);
        ColliderProxy* b = proxy_of(o1, pt.m_index1);
        if (!a || !b || a == b) continue;
        PairKey key = make_key(a->id, b->id);
        auto [it, inserted] = touches.try_emplace(key);
        Touch& t = it->second;
        if (inserted) {
          bool a_first = a->id < b->id;
          t.a = a_first ? a : b;
          t.b = a_first ? b : a;
          t.oa = a_first ? o0 : o1;
          t.ob = a_first ? o1 : o0;
        }
        // The manifold normal points from body1 towards body0; store it from t.b towards t.a.
        btVector3 nrm = t.a == a ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
        t.point += (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        t.normal += nrm;
        ++t.count;
      }
    }
    for (auto& [key, t] : touches) {
      auto [it, inserted] = contact_pairs.try_emplace(key);
      it->second.seen_step = step;
      if (!inserted) continue;
      Event e{Event::Collide, Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider)};
      e.point = to_vec(t.point / static_cast<btScalar>(t.count));
      btVector3 nrm = t.normal;
      e.normal = nrm.length2() > 1e-12f ? to_vec(nrm.normalized()) : Vec3(0.0f, 1.0f, 0.0f);
      e.velocity_a = velocity_of(t.a, t.oa);
      e.velocity_b = velocity_of(t.b, t.ob);
      events.push_back(e);
    }
    for (auto it = contact_pairs.begin(); it != contact_pairs.end();) {
      if (it->second.seen_step != step) {
        it = contact_pairs.erase(it);
      } else {
        ++it;
      }
    }
  }

  static void dispatch(const std::vector<Event>& events) {
    for (const Event& e : events) {
      Collider* a = e.a.get();
      Collider* b = e.b.get();
      if (!a || !b) continue;
      switch (e.type) {
        case Event::Enter:
          deliver(a->game_object(), [&](Component& c) { c.on_trigger_enter(*b); });
          deliver(b->game_object(), [&](Component& c) { c.on_trigger_enter(*a); });
          break;
        case Event::Stay:
          deliver(a->game_object(), [&](Component& c) { c.on_trigger_stay(*b); });
          deliver(b->game_object(), [&](Component& c) { c.on_trigger_stay(*a); });
          break;
        case Event::Exit:
          deliver(a->game_object(), [&](Component& c) { c.on_trigger_exit(*b); });
          deliver(b->game_object(), [&](Component& c) { c.on_trigger_exit(*a); });
          break;
        case Event::Collide: {
          // Each side hears about the other.
          Collision for_a{b, &b->game_object(), b->attached_rigidbody(), e.velocity_b - e.velocity_a, e.point, e.normal};
          deliver(a->game_object(), [&](Component& c) {
            Collision copy = for_a;
            c.on_collision_enter(copy);
          });
          if (!e.a.get() || !e.b.get()) break;
          Collision for_b{a, &a->game_object(), a->attached_rigidbody(), e.velocity_a - e.velocity_b, e.point, -e.normal};
          deliver(b->game_object(), [&](Component& c) {
            Collision copy = for_b;
            c.on_collision_enter(copy);
          });
          break;
        }
      }
    }
  }

  // A destroyed collider's overlaps end at once (its object is going away before the next step).
  void forget_pairs(ColliderProxy* p, bool raise_exits) {
    std::vector<Event> exits;
    for (auto it = trigger_pairs.begin(); it != trigger_pairs.end();) {
      if (it->first.a == p->id || it->first.b == p->id) {
        if (it->second.reported && raise_exits) exits.push_back({Event::Exit, it->second.a, it->second.b});
        it = trigger_pairs.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = contact_pairs.begin(); it != contact_pairs.end();) {
      if (it->first.a == p->id || it->first.b == p->id) {
        it = contact_pairs.erase(it);
      } else {
        ++it;
      }
    }
    dispatch(exits);
  }

  // ---------------------------------------------------------------- rays and sweeps

  struct Filter {
    uint32_t mask;
    bool triggers;
  };

  // Rays walk the broadphase and test our shapes exactly (boxes, spheres and capsules in closed
  // form, meshes through Bullet). A ray that starts inside a shape does not hit it.
  struct RayCallback : btBroadphaseRayCallback {
    RayCallback(Filter f, Vec3 origin, Vec3 dir, float length, bool all)
        : filter(f), from(to_bt(origin)), dir(to_bt(dir)), length(length), best_t(length), all(all) {
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = this->dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / this->dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
      }
      m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == kColliderTag) {
        test(static_cast<ColliderProxy*>(o->getUserPointer()), o->getWorldTransform(), o);
      } else if (o->getUserIndex() == kBodyTag) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        for (ColliderProxy* child : b->children) test(child, o->getWorldTransform() * child->local, o);
      }
      return true;
    }

    void test(ColliderProxy* p, const btTransform& t, const btCollisionObject* obj) {
      if (!passes(p, filter.mask, filter.triggers) || !p->shape) return;
      btScalar limit = all ? length : best_t;
      btScalar hit_t = 0.0f;
      btVector3 normal(0, 0, 0);
      bool hit = false;
      switch (p->collider->kind()) {
        case Collider::Kind::Box:
          hit = ray_box(t, static_cast<const btBoxShape*>(p->shape.get())->getHalfExtentsWithMargin(), limit, hit_t,
                        normal);
          break;
        case Collider::Kind::Sphere:
          hit = ray_sphere(t.getOrigin(), static_cast<const btSphereShape*>(p->shape.get())->getRadius(), limit, hit_t,
                           normal);
          break;
        case Collider::Kind::Capsule:
        case Collider::Kind::Character: {
          auto* cap = static_cast<const btCapsuleShape*>(p->shape.get());
          btVector3 axis = t.getBasis().getColumn(1) * cap->getHalfHeight();
          hit = ray_capsule(t.getOrigin() - axis, t.getOrigin() + axis, cap->getRadius(), limit, hit_t, normal);
          break;
        }
        case Collider::Kind::Mesh: {
          // Bullet misses a triangle that lies exactly on the segment's end, so the segment
          // runs a little past the limit and what lies beyond it is dropped.
          btScalar segment = limit + query_slack(limit);
          btVector3 to = from + dir * segment;
          btCollisionWorld::ClosestRayResultCallback cb(from, to);
          btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(obj),
                                          p->shape.get(), t, cb);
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
        hits.emplace_back(p->id, h);
      } else if (!best || hit_t < best_t || (hit_t == best_t && p->id < best_id)) {
        best_t = hit_t;
        best = h;
        best_id = p->id;
      }
    }

    // Slabs in the box's frame.
    bool ray_box(const btTransform& t, const btVector3& half, btScalar limit, btScalar& out_t, btVector3& normal) const {
      btVector3 o = t.invXform(from);
      btVector3 d = t.getBasis().transpose() * dir;
      if (std::abs(o.x()) <= half.x() && std::abs(o.y()) <= half.y() && std::abs(o.z()) <= half.z()) return false;
      btScalar t_near = -BT_LARGE_FLOAT, t_far = BT_LARGE_FLOAT;
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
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
      if (axis < 0 || t_near < 0.0f || t_near > limit) return false;
      btVector3 n(0, 0, 0);
      n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
      normal = t.getBasis() * n;
      out_t = t_near;
      return true;
    }

    bool ray_sphere(const btVector3& c, btScalar r, btScalar limit, btScalar& out_t, btVector3& normal) const {
      btVector3 oc = from - c;
      btScalar b = oc.dot(dir);
      btScalar cc = oc.dot(oc) - r * r;
      if (cc <= 0.0f) return false;  // starts inside
      btScalar disc = b * b - cc;
      if (disc < 0.0f) return false;
      btScalar hit_t = -b - std::sqrt(disc);
      if (hit_t < 0.0f || hit_t > limit) return false;
      normal = (from + dir * hit_t - c) / r;
      out_t = hit_t;
      return true;
    }

    bool ray_capsule(const btVector3& a, const btVector3& b, btScalar r, btScalar limit, btScalar& out_t,
                     btVector3& normal) const {
      btVector3 ba = b - a;
      btScalar baba = ba.dot(ba);
      if (baba < 1e-12f) return ray_sphere(a, r, limit, out_t, normal);
      btVector3 oa = from - a;
      // Starts inside: nearest point of the axis within the radius.
      btScalar h0 = btClamped(oa.dot(ba) / baba, btScalar(0), btScalar(1));
      if ((oa - ba * h0).length2() <= r * r) return false;
      btScalar best = BT_LARGE_FLOAT;
      btScalar bard = ba.dot(dir), baoa = ba.dot(oa), rdoa = dir.dot(oa), oaoa = oa.dot(oa);
      btScalar qa = baba - bard * bard;
      if (qa > 1e-9f) {
        btScalar qb = baba * rdoa - baoa * bard;
        btScalar qc = baba * oaoa - baoa * baoa - r * r * baba;
        btScalar h = qb * qb - qa * qc;
        if (h >= 0.0f) {
          btScalar t_side = (-qb - std::sqrt(h)) / qa;
          btScalar y = baoa + t_side * bard;
          if (t_side >= 0.0f && y > 0.0f && y < baba) best = t_side;
        }
      }
      if (best == BT_LARGE_FLOAT) {
        btScalar t_cap;
        btVector3 n;
        if (ray_sphere(a, r, limit, t_cap, n)) best = t_cap;
        if (ray_sphere(b, r, limit, t_cap, n) && t_cap < best) best = t_cap;
      }
      if (best == BT_LARGE_FLOAT || best > limit) return false;
      btVector3 pos = from + dir * best;
      btScalar h = btClamped((pos - a).dot(ba) / baba, btScalar(0), btScalar(1));
      normal = (pos - a - ba * h) / r;
      out_t = best;
      return true;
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

  // Front-to-back walk of the broadphase trees that stops at the nearest hit found so far (Bullet's
  // own ray walk tests every box along the whole ray).
  std::vector<std::pair<const btDbvtNode*, btScalar>> ray_stack;

  static bool ray_aabb(const btVector3& from, const btVector3& inv, const btVector3& mn, const btVector3& mx,
                       btScalar limit, btScalar& t_enter) {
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

  void cast_ray(RayCallback& cb) {
    btVector3 inv = cb.m_rayDirectionInverse;
    for (const btDbvt& tree : broadphase.m_sets) {
      if (!tree.m_root) continue;
      ray_stack.clear();
      btScalar t;
      if (!ray_aabb(cb.from, inv, tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), cb.limit(), t)) continue;
      ray_stack.emplace_back(tree.m_root, t);
      while (!ray_stack.empty()) {
        auto [node, t_enter] = ray_stack.back();
        ray_stack.pop_back();
        if (t_enter > cb.limit()) continue;
        if (node->isleaf()) {
          cb.process(static_cast<const btBroadphaseProxy*>(node->data));
          continue;
        }
        btScalar ta, tb;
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

  struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(Filter f, Vec3 from, Vec3 delta, const btCollisionObject* self, float radius)
        : filter(f), from(from), delta(delta), self(self), radius(radius) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == self) return false;
      if (o->getUserIndex() == kColliderTag) return passes(static_cast<ColliderProxy*>(o->getUserPointer()), filter.mask, filter.triggers);
      return o->getUserIndex() == kBodyTag;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderProxy* p = proxy_of(r.m_hitCollisionObject, child);
      if (!p || !passes(p, filter.mask, filter.triggers)) return m_closestHitFraction;
      btVector3 n = normal_in_world ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (n.length2() < 1e-12f) return m_closestHitFraction;
      n.normalize();
      if (self) {
        // The controller may touch what it slides along: only surfaces it moves into block it.
        if (n.dot(to_bt(delta)) >= 0.0f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
          m_closestHitFraction = r.m_hitFraction;
          record(p, r, n, r.m_hitFraction * glm::length(delta));
        }
        return m_closestHitFraction;
      }
      if (p->collider->kind() != Collider::Kind::Mesh && distance(p->collider->closest_point(from), from) < radius)
        return m_closestHitFraction;  // the sphere starts inside it
      // A sphere cast: the sweep runs past the reach (query_slack), which is inclusive. Of hits
      // at the same distance the collider that joined the world first wins, as for rays.
      const btScalar swept = glm::length(delta);
      const btScalar rounding = sweep_rounding(reach);
      btScalar d = r.m_hitFraction * swept;
      if (d > reach + rounding) return m_closestHitFraction;
      d = std::min(d, reach);
      if (found && (d > hit.distance + rounding || (d >= hit.distance - rounding && p->id > best_id)))
        return m_closestHitFraction;
      record(p, r, n, d);
      best_id = p->id;
      // Bullet passes on only hits strictly nearer than this: leave room for a tie.
      m_closestHitFraction = std::min(btScalar(1), (hit.distance + rounding) / swept);
      return m_closestHitFraction;
    }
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
    const btCollisionObject* self;
    float radius;
    float reach = 0.0f;  // sphere casts: the longest distance that counts
    bool found = false;
    uint64_t best_id = 0;
    RaycastHit hit;
  };
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : Service(world), impl_(std::make_unique<Impl>(world)) {
  impl_->query_object.setCollisionShape(&impl_->query_sphere);
  impl_->query_object.setUserIndex(kQueryTag);
}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::set_gravity(Vec3 g) {
  if (!is_finite(g)) {
    log_error("Physics: gravity not changed, the value is not finite");
    return;
  }
  impl_->gravity = g;
  impl_->dyn.setGravity(to_bt(g));
  for (BodyProxy* b : impl_->bodies) {
    impl_->apply_gravity(b);
    if (!b->rb->is_kinematic()) b->body->activate(true);
  }
}

void PhysicsWorld::sync_transforms() { impl_->sync(); }

int PhysicsWorld::collider_count() const {
  size_t n = impl_->standalone.size();
  for (BodyProxy* b : impl_->bodies) n += b->children.size();
  return static_cast<int>(n);
}

int PhysicsWorld::body_count() const { return static_cast<int>(impl_->bodies.size()); }

void PhysicsWorld::after_fixed_update() {
  Impl& m = *impl_;
  ++m.step;
  m.sync();
  if (!m.joints.empty()) {
    m.joints.join_waiting([](const RigidBody* rb) -> btRigidBody* {
      BodyProxy* b = rb ? rb->proxy_ : nullptr;
      return b && b->in_world ? b->body.get() : nullptr;
    });
  }
  for (BodyProxy* b : m.bodies) b->prev_velocity = b->body->getLinearVelocity();
  m.dyn.stepSimulation(world().fixed_dt(), 0);
  // Dynamic bodies tell their transforms where they went.
  for (BodyProxy* b : m.bodies) {
    if (b->rb->is_kinematic()) continue;
    btRigidBody* body = b->body.get();
    const btTransform& t = body->getWorldTransform();
    if (same_transform(t, b->written)) continue;
    if (!Impl::finite_transform(t)) {
      log_error("Physics: the rigid body on '" + b->rb->game_object().name() +
                "' reached a non-finite pose; it is put back and stopped");
      body->setWorldTransform(b->written);
      body->setInterpolationWorldTransform(b->written);
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    Transform& tr = b->rb->transform();
    tr.set_position(to_vec(t.getOrigin()));
    tr.set_rotation(to_quat(t.getRotation()));
    b->written = t;
    b->seen_version = tr.version();
    ++b->stamp;
  }
  m.sync();
  std::vector<Impl::Event> events;
  m.detect_triggers(events);
  m.detect_collisions(events);
  Impl::dispatch(events);
}

// ---------------------------------------------------------------- component hooks

void PhysicsWorld::collider_enabled(Collider& c) {
  Impl& m = *impl_;
  ColliderProxy* p = c.proxy_;
  if (!p) {
    auto owned = std::make_unique<ColliderProxy>();
    p = owned.get();
    p->collider = &c;
    p->id = m.next_id++;
    p->all_index = m.all.size();
    m.all.push_back(std::move(owned));
    c.proxy_ = p;
  }
  if (p->registered) return;
  p->registered = true;
  m.place(p);
}

void PhysicsWorld::collider_disabled(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p || !p->registered) return;
  p->registered = false;
  impl_->unplace(p);
}

void PhysicsWorld::collider_destroyed(Collider& c) {
  Impl& m = *impl_;
  ColliderProxy* p = c.proxy_;
  c.physics_ = nullptr;
  if (!p) return;
  if (p->registered) {
    p->registered = false;
    m.unplace(p);
  }
  if (p->bad_pose) Impl::erase_value(m.bad_colliders, p);
  m.forget_pairs(p, world().in_frame());
  c.proxy_ = nullptr;
  size_t i = p->all_index;
  if (i != kNoIndex && i < m.all.size() && m.all[i].get() == p) {
    std::swap(m.all[i], m.all.back());
    m.all[i]->all_index = i;
    m.all.pop_back();
  }
}

void PhysicsWorld::collider_changed(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  p->shape_dirty = true;
  if (!p->registered) return;
  impl_->unplace(p);
  impl_->place(p);
}

void PhysicsWorld::collider_friction_changed(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p || !p->registered) return;
  if (p->placement == Placement::Standalone && p->object) {
    p->object->setFriction(c.friction());
  } else if (p->placement == Placement::InBody) {
    Impl::apply_body_friction(p->body);
  }
}

RigidBody* PhysicsWorld::collider_body(const Collider& c) {
  impl_->sync();
  ColliderProxy* p = c.proxy_;
  return (p && p->placement == Placement::InBody) ? p->body->rb : nullptr;
}

void PhysicsWorld::body_enabled(RigidBody& rb) {
  Impl& m = *impl_;
  BodyProxy* b = rb.proxy_;
  if (!b) {
    auto owned = std::make_unique<BodyProxy>();
    b = owned.get();
    b->rb = &rb;
    m.all_bodies.push_back(std::move(owned));
    rb.proxy_ = b;
  }
  if (b->registered) return;
  b->registered = true;
  m.rebuild_body(b);
  m.regroup_subtree(rb.game_object());
}

void PhysicsWorld::body_disabled(RigidBody& rb) {
  Impl& m = *impl_;
  BodyProxy* b = rb.proxy_;
  if (!b || !b->registered) return;
  b->registered = false;
  m.remove_body(b);
  if (b->bad_pose) {
    b->bad_pose = false;
    Impl::erase_value(m.bad_bodies, b);
  }
  // Keep the simulated velocity for when it comes back.
  if (b->body) {
    rb.pending_velocity_ = to_vec(b->body->getLinearVelocity());
    rb.pending_angular_ = to_vec(b->body->getAngularVelocity());
  }
  std::vector<ColliderProxy*> children = std::move(b->children);
  b->children.clear();
  for (ColliderProxy* p : children) {
    p->placement = Placement::None;
    p->body = nullptr;
  }
  m.regroup_subtree(rb.game_object());
  // Children of this body that were not found below its object (reparented away) go back too.
  for (ColliderProxy* p : children)
    if (p->registered && p->placement == Placement::None && !p->bad_pose) m.place(p);
}

void PhysicsWorld::body_destroyed(RigidBody& rb) {
  Impl& m = *impl_;
  BodyProxy* b = rb.proxy_;
  rb.physics_ = nullptr;
  if (!b) return;
  if (b->registered) body_disabled(rb);
  rb.proxy_ = nullptr;
  m.all_bodies.erase(std::remove_if(m.all_bodies.begin(), m.all_bodies.end(),
                                    [b](const std::unique_ptr<BodyProxy>& o) { return o.get() == b; }),
                     m.all_bodies.end());
}

void PhysicsWorld::body_changed(RigidBody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b || !b->registered) return;
  impl_->rebuild_body(b);
}

void PhysicsWorld::joint_enabled(Joint& j) {
  Impl& m = *impl_;
  if (j.proxy_) return;
  j.proxy_ = m.joints.add(j);
  m.joint_components.push_back(&j);
}

void PhysicsWorld::joint_disabled(Joint& j) {
  Impl& m = *impl_;
  if (!j.proxy_) return;
  m.joints.remove(j.proxy_);
  j.proxy_ = nullptr;
  Impl::erase_value(m.joint_components, &j);
}

void PhysicsWorld::joint_refresh(Joint& j) { impl_->joints.reset(j.proxy_); }

bool PhysicsWorld::body_live(const RigidBody& rb) {
  BodyProxy* b = rb.proxy_;
  return b && b->registered && b->body;
}

Vec3 PhysicsWorld::body_velocity(const RigidBody& rb, bool angular) {
  btRigidBody* body = rb.proxy_->body.get();
  return to_vec(angular ? body->getAngularVelocity() : body->getLinearVelocity());
}

void PhysicsWorld::set_body_velocity(RigidBody& rb, Vec3 v, bool angular) {
  btRigidBody* body = rb.proxy_->body.get();
  if (rb.is_kinematic()) return;  // kinematic bodies move with their transform
  if (angular) {
    body->setAngularVelocity(rb.freeze_rotation() ? btVector3(0, 0, 0) : to_bt(v));
  } else {
    body->setLinearVelocity(to_bt(v));
  }
  body->activate(true);
}

void PhysicsWorld::body_push(RigidBody& rb, Vec3 v, ForceMode mode, bool torque, const Vec3* at_point) {
  if (rb.is_kinematic()) return;
  btRigidBody* body = rb.proxy_->body.get();
  btVector3 f = to_bt(v);
  btScalar mass = rb.mass();
  btVector3 rel = at_point ? to_bt(*at_point) - body->getCenterOfMassPosition() : btVector3(0, 0, 0);
  if (torque) {
    switch (mode) {
      case ForceMode::Force: body->applyTorque(f); break;
      case ForceMode::Impulse: body->applyTorqueImpulse(f); break;
      case ForceMode::Acceleration:
        body->setAngularVelocity(body->getAngularVelocity() + f * body->getAngularFactor() * world().fixed_dt());
        break;
      case ForceMode::VelocityChange:
        body->setAngularVelocity(body->getAngularVelocity() + f * body->getAngularFactor());
        break;
    }
  } else {
    switch (mode) {
      case ForceMode::Force: body->applyForce(f, rel); break;
      case ForceMode::Acceleration: body->applyForce(f * mass, rel); break;
      case ForceMode::Impulse: body->applyImpulse(f, rel); break;
      case ForceMode::VelocityChange: body->applyImpulse(f * mass, rel); break;
    }
  }
  body->activate(true);
}

bool PhysicsWorld::body_sleeping(const RigidBody& rb) {
  BodyProxy* b = rb.proxy_;
  return b && b->registered && b->body && b->in_world && !b->body->isActive();
}

void PhysicsWorld::body_activate(RigidBody& rb, bool awake) {
  BodyProxy* b = rb.proxy_;
  if (!b || !b->body || rb.is_kinematic()) return;
  if (awake) {
    b->body->activate(true);
  } else {
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
  }
}

// ---------------------------------------------------------------- queries

namespace {
bool check_ray(const Ray& ray, float max_distance, const char* what) {
  if (!is_finite(ray.origin) || !is_finite(ray.direction)) {
    log_error(std::string("Physics: ") + what + " ignored, the ray's origin or direction is not finite");
    return false;
  }
  if (glm::length(ray.direction) < 1e-6f) {
    log_error(std::string("Physics: ") + what + " ignored, the ray's direction is zero");
    return false;
  }
  if (!(max_distance > 0.0f)) {
    log_error(std::string("Physics: ") + what + " ignored, the distance is not positive");
    return false;
  }
  return true;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float max_distance, uint32_t mask, bool hit_triggers) {
  if (!check_ray(ray, max_distance, "raycast")) return std::nullopt;
  impl_->sync();
  float length = std::min(max_distance, kMaxQueryDistance);
  Vec3 dir = glm::normalize(ray.direction);
  Impl::RayCallback cb({mask, hit_triggers}, ray.origin, dir, length, false);
  impl_->cast_ray(cb);
  return cb.best;
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const Ray& ray, float max_distance, uint32_t mask,
                                                  bool hit_triggers) {
  if (!check_ray(ray, max_distance, "raycast")) return {};
  impl_->sync();
  float length = std::min(max_distance, kMaxQueryDistance);
  Vec3 dir = glm::normalize(ray.direction);
  Impl::RayCallback cb({mask, hit_triggers}, ray.origin, dir, length, true);
  impl_->cast_ray(cb);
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
  Vec3 delta = glm::normalize(ray.direction) * (length + query_slack(length));
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), to_bt(ray.origin));
  btTransform to(btQuaternion::getIdentity(), to_bt(ray.origin + delta));
  Impl::SweepCallback cb({mask, hit_triggers}, ray.origin, delta, nullptr, radius);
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
  radius = std::max(radius, 0.0001f);
  m.query_sphere.setUnscaledRadius(radius);
  Impl::ShapeRef query;
  query.shape = &m.query_sphere;
  query.transform = btTransform(btQuaternion::getIdentity(), to_bt(center));
  query.object = &m.query_object;
  m.query_object.setWorldTransform(query.transform);
  btVector3 r(radius, radius, radius);
  Candidates found;
  m.broadphase.aabbTest(to_bt(center) - r, to_bt(center) + r, found);
  std::vector<std::pair<uint64_t, Collider*>> hits;
  auto test = [&](ColliderProxy* p) {
    if (!Impl::passes(p, mask, hit_triggers)) return;
    if (m.overlap_test(query, Impl::shape_of(p))) hits.emplace_back(p->id, p->collider);
  };
  for (btCollisionObject* o : found.found) {
    if (o->getUserIndex() == kColliderTag) {
      test(static_cast<ColliderProxy*>(o->getUserPointer()));
    } else if (o->getUserIndex() == kBodyTag) {
      for (ColliderProxy* child : static_cast<BodyProxy*>(o->getUserPointer())->children) test(child);
    }
  }
  std::sort(hits.begin(), hits.end());
  std::vector<Collider*> out;
  out.reserve(hits.size());
  for (auto& [id, c] : hits) out.push_back(c);
  return out;
}

// ---------------------------------------------------------------- character controller support

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::sweep_character(CharacterController& cc, Vec3 from_center,
                                                                    Vec3 delta) {
  ColliderProxy* p = cc.proxy_;
  btCapsuleShape capsule(cc.world_radius(), 2.0f * cc.world_half_segment());
  btTransform from(btQuaternion::getIdentity(), to_bt(from_center));
  btTransform to(btQuaternion::getIdentity(), to_bt(from_center + delta));
  Impl::SweepCallback cb({kAllLayers, false}, from_center, delta, p ? p->object.get() : nullptr, 0.0f);
  if (!cb.self) cb.self = &impl_->query_object;  // never null: a controller sweep always skips hits it leaves
  impl_->dyn.convexSweepTest(&capsule, from, to, cb);
  if (!cb.found) return std::nullopt;
  return SweepHit{cb.hit.distance, cb.hit.point, cb.hit.normal};
}

Vec3 PhysicsWorld::character_penetration(CharacterController& cc, Vec3 at_center) {
  Impl& m = *impl_;
  ColliderProxy* self = cc.proxy_;
  btCapsuleShape capsule(cc.world_radius(), 2.0f * cc.world_half_segment());
  Vec3 pos = at_center;
  for (int iter = 0; iter < 4; ++iter) {
    Impl::ShapeRef me;
    me.shape = &capsule;
    me.transform = btTransform(btQuaternion::getIdentity(), to_bt(pos));
    me.object = &m.query_object;
    btVector3 mn, mx;
    capsule.getAabb(me.transform, mn, mx);
    Candidates found;
    m.broadphase.aabbTest(mn, mx, found);
    float deepest = -1e-4f;
    Vec3 push(0.0f);
    auto test = [&](ColliderProxy* p) {
      if (p == self || !p->registered || p->collider->is_trigger()) return;
      PairInfo result;
      if (!m.pair_test(me, Impl::shape_of(p), &result)) return;
      if (result.deepest < deepest) {
        deepest = result.deepest;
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
    if (push == Vec3(0.0f)) break;
    pos += push;
  }
  return pos - at_center;
}

}  // namespace engine
