#pragma once
// Inside the physics service only: its state (the Bullet world and what mirrors each collider,
// body and joint) and the parts that work on it, each in a file of its own:
//   PhysicsWorld.cpp   the service's face: component notifications, body state, gravity, counts
//   PhysicsBodies.cpp  the Bullet bridge: shapes, placing colliders alone or in bodies, bodies
//   PhysicsSync.cpp    mirroring moved transforms into the simulation
//   PhysicsStep.cpp    the fixed step: simulate, write dynamic poses back, raise events
//   PhysicsEvents.cpp  trigger enter/stay/exit and collision enter, and their delivery
//   PhysicsQueries.cpp rays, sweeps, overlaps and the controller's capsule sweeps
//   ShapeTests.cpp     the closed-form overlap tests of trigger pairs and overlap queries
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/JointSet.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_detail {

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

// Bullet predicts the motion of every non-static body at the start of each step, sleeping ones
// too. A body with no velocity whose pose, velocities and last prediction are unchanged would
// get the very same prediction again (damping leaves zero velocities as they are), so that
// prediction is skipped: a house full of props at rest costs nothing here.
class RestAwareDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar time_step) override;
};

// The deepest touching point of an exact pair test (normal from the second shape towards the first).
struct PairInfo {
  bool hit = false;
  btScalar deepest = 0.0f;
  btVector3 normal{0, 0, 0};
};

struct RayCallback;

// One trigger or collision event of a step, raised after the step in the order collected.
struct Event {
  enum Type { Exit, Enter, Stay, Collide } type;
  Ref<Collider> a, b;
  Vec3 point{0.0f}, normal{0.0f};  // normal from b towards a
  Vec3 velocity_a{0.0f}, velocity_b{0.0f};
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  using ColliderProxy = physics_detail::ColliderProxy;
  using BodyProxy = physics_detail::BodyProxy;
  using ShapeRef = physics_detail::ShapeRef;
  using PairKey = physics_detail::PairKey;
  using Event = physics_detail::Event;

  explicit Impl(World& w);
  ~Impl();

  World& world;
  btSphereBoxCollisionAlgorithm::CreateFunc sphere_box;
  btSphereBoxCollisionAlgorithm::CreateFunc sphere_box_swapped;
  btDefaultCollisionConfiguration config;
  physics_detail::QueryDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::RestAwareDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};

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
  physics_detail::JointSet joints{dyn};
  std::vector<Joint*> joint_components;  // registered joints
  std::vector<ColliderProxy*> bad_colliders;
  std::vector<BodyProxy*> bad_bodies;

  // Persistent query shapes (not in the world).
  btSphereShape query_sphere{1.0f};
  btCollisionObject query_object;

  // ---------------------------------------------------------------- PhysicsBodies.cpp

  static btTransform collider_world(const Collider& c);
  static bool finite_pose(const Collider& c);
  // A collider's world placement, read from its transform once (each of position, rotation and
  // scale walks the parents): the same values collider_world and finite_pose give.
  struct Pose {
    Vec3 position, scale;
    Quat rotation;
    bool finite(const Collider& c) const;
    btTransform world(const Collider& c) const;
  };
  static Pose pose_of(const Collider& c);
  static bool joins_body(const Collider& c);
  static BodyProxy* find_body(const Collider& c);
  void build_shape(ColliderProxy* p);
  void ensure_shape(ColliderProxy* p);
  void mark_bad(ColliderProxy* p);
  void place(ColliderProxy* p);
  void place_standalone(ColliderProxy* p);
  void unplace(ColliderProxy* p);
  void wake_bodies_near(btCollisionObject* obj);
  void remove_body(BodyProxy* b);
  void apply_gravity(BodyProxy* b);
  void rebuild_body(BodyProxy* b);
  // Bullet keeps one friction per collision object: a body takes the lowest of its colliders'.
  static void apply_body_friction(BodyProxy* b);
  // Colliders below `root` that should now belong to its body (or, after it left, elsewhere).
  void regroup_subtree(GameObject& root);

  // ---------------------------------------------------------------- PhysicsSync.cpp

  // Cheap when nothing moved (every query calls it).
  void sync() {
    if (Transform::change_count() == synced_changes && bad_colliders.empty() && bad_bodies.empty()) return;
    sync_moved();
  }
  void sync_moved();
  void collect_moved();
  // The colliders and bodies of each object, from their first enable until destroyed, so that a
  // moved transform leads to its proxies without a look at the object's components.
  struct ObjectProxies {
    std::vector<ColliderProxy*> colliders;
    std::vector<BodyProxy*> bodies;
  };
  std::unordered_map<const GameObject*, ObjectProxies> by_object;
  ObjectProxies& index(GameObject& o);
  void unindex(GameObject& o, ColliderProxy* p, BodyProxy* b);
  std::vector<Transform*> moved;  // scratch lists of a sync
  std::vector<ColliderProxy*> moved_colliders;
  std::vector<BodyProxy*> moved_bodies;

  // ---------------------------------------------------------------- PhysicsQueries.cpp

  // Exact test of two shapes; fills `out` with the deepest point (normal from b towards a).
  bool pair_test(const ShapeRef& a, const ShapeRef& b, physics_detail::PairInfo* out = nullptr);
  bool overlap_test(const ShapeRef& a, const ShapeRef& b);
  void cast_ray(physics_detail::RayCallback& cb);
  std::vector<std::pair<const btDbvtNode*, btScalar>> ray_stack;

  // ---------------------------------------------------------------- PhysicsEvents.cpp

  struct TriggerPair {
    Ref<Collider> a, b;  // a has the lower id
    uint64_t seen_step = 0;
    uint64_t stamp_a = 0, stamp_b = 0;
    bool cached = false;
    bool overlapping = false;
    bool reported = false;  // enter raised, exit not yet
  };
  std::map<PairKey, TriggerPair> trigger_pairs;
  // Collider pairs touching in the last step, sorted.
  std::vector<PairKey> contact_pairs;
  // Scratch of detect_collisions.
  struct TouchPoint {
    PairKey key;
    const btPersistentManifold* manifold;
    int point;
    uint32_t seq;  // order of collection
  };
  std::vector<TouchPoint> touch_points;
  std::vector<PairKey> touching;
  // The keys of the last step's touch points in the order collected, and whether contact_pairs
  // is still what that step made of them.
  std::vector<PairKey> last_touch_keys;
  bool contact_pairs_current = false;

  // The step's events and the trigger scratch lists, kept to save allocations every step.
  std::vector<Event> step_events, trigger_enters, trigger_stays;

  // Each trigger keeps what the broadphase found around it, and later steps bring that up to date
  // from the objects whose bounds changed since (moved colliders and bodies, bodies the
  // simulation moved) instead of asking the broadphase again. Any object entering or leaving the
  // simulation makes every trigger ask again.
  std::vector<btCollisionObject*> bounds_changed;  // since the last detect_triggers; may repeat
  bool candidates_stale = true;
  void note_bounds(btCollisionObject* o) { bounds_changed.push_back(o); }
  struct ChangedBounds {
    btVector3 min, max;
    btCollisionObject* object;
  };
  std::vector<ChangedBounds> changed_by_x;  // scratch of detect_triggers

  void test_trigger_pair(ColliderProxy* t, ColliderProxy* o);
  void detect_triggers(std::vector<Event>& events);
  Vec3 velocity_of(ColliderProxy* p, const btCollisionObject* o);
  void detect_collisions(std::vector<Event>& events);
  static void dispatch(const std::vector<Event>& events);
  // A destroyed collider's overlaps end at once (its object is going away before the next step).
  void forget_pairs(ColliderProxy* p, bool raise_exits);
};

}  // namespace engine
