#pragma once
// Inside the physics service only: what it keeps for each collider and rigid body taking part
// (their Bullet objects, placement and change stamps), and the small helpers every part of the
// service uses on them: Bullet conversions, list bookkeeping, shapes of a proxy, query filters.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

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
  uint64_t stamp = 1;                              // changes whenever its simulated pose or shape changes
  btTransform local = btTransform::getIdentity();  // pose relative to the body (InBody)
  size_t standalone_index = kNoIndex;
  size_t trigger_index = kNoIndex;
  size_t all_index = kNoIndex;
  bool sync_listed = false;  // among the candidates of the sync under way
  // A trigger's broadphase candidates (see PhysicsWorld::Impl::detect_triggers).
  std::vector<btCollisionObject*> candidates;
  bool candidates_valid = false;
  btVector3 query_min{0, 0, 0}, query_max{0, 0, 0};  // the box they were gathered for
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
  bool sync_listed = false;
  // The inputs and result of the last motion prediction of this body while it had no velocity
  // (see RestAwareDynamicsWorld): the same inputs give the same prediction, so it is kept.
  struct RestPrediction {
    bool valid = false;
    btScalar step = 0;
    btTransform from, predicted;
    btVector3 linear, angular;
  } rest_prediction;
};

// ---------------------------------------------------------------- Bullet conversions

inline btVector3 to_bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 to_vec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion to_bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat to_quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline bool finite_q(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline bool same_transform(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

inline bool finite_transform(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// ---------------------------------------------------------------- lists

// Unordered lists whose items know their own place (swap-with-last removal).
template <class T>
void list_add(std::vector<T*>& list, T* item, size_t T::*index) {
  if (item->*index != kNoIndex) return;
  item->*index = list.size();
  list.push_back(item);
}
template <class T>
void list_remove(std::vector<T*>& list, T* item, size_t T::*index) {
  size_t i = item->*index;
  if (i == kNoIndex) return;
  list[i] = list.back();
  list[i]->*index = i;
  list.pop_back();
  item->*index = kNoIndex;
}
template <class T>
void erase_value(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// ---------------------------------------------------------------- shapes of a proxy

// A collider's shape where it is now: its own object, or its place in its body.
struct ShapeRef {
  const btCollisionShape* shape = nullptr;
  btTransform transform;
  const btCollisionObject* object = nullptr;
};
inline ShapeRef shape_of(ColliderProxy* p) {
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
// Changes whenever the collider's simulated pose or shape changes.
inline uint64_t pose_stamp(ColliderProxy* p) {
  return p->placement == Placement::InBody ? p->stamp + p->body->stamp : p->stamp;
}
// The collider behind a Bullet object (a body's child by index).
inline ColliderProxy* proxy_of(const btCollisionObject* o, int child) {
  if (o->getUserIndex() == kColliderTag) return static_cast<ColliderProxy*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTag) {
    auto* b = static_cast<BodyProxy*>(o->getUserPointer());
    if (b->children.empty()) return nullptr;
    if (child < 0 || child >= static_cast<int>(b->children.size())) child = 0;
    return b->children[static_cast<size_t>(child)];
  }
  return nullptr;
}

// ---------------------------------------------------------------- queries

inline bool passes(ColliderProxy* p, uint32_t mask, bool triggers) {
  Collider& c = *p->collider;
  if (!p->registered) return false;
  if (c.is_trigger() && !triggers) return false;
  return (mask & layer_bit(c.layer())) != 0;
}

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
  bool operator==(const PairKey& o) const = default;
};
inline PairKey make_key(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

// Reach is inclusive, but Bullet's segment and sweep tests only report what lies strictly before
// the end of the segment: they are run this much further and what lies past the reach is dropped.
inline btScalar query_slack(btScalar length) { return 0.01f + length * 1e-3f; }
// Sweep distances are a fraction of the swept length and carry its rounding: two this close are
// the same distance, and one this far past the reach is at the reach.
inline btScalar sweep_rounding(btScalar length) { return std::max(length, btScalar(1)) * 2e-6f; }

}  // namespace engine::physics_detail
