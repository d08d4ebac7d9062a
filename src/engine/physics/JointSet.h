#pragma once
// Inside the physics service only: the Bullet constraints behind Joint components.
#include <functional>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {
class Joint;
class RigidBody;
}  // namespace engine

namespace engine::physics_detail {

struct JointProxy {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;  // while joined
  btRigidBody* a = nullptr;  // the bodies of the constraint (b null: the world)
  btRigidBody* b = nullptr;
  bool framed = false;       // frames fixed (at the first join)
  btTransform frame_a = btTransform::getIdentity();  // joint frame in body a's space
  btTransform frame_b = btTransform::getIdentity();  // in body b's space, or the world's
  bool to_world = false;     // framed without a connected body
  bool waiting = false;      // in the waiting list
};

// The simulation's bodies, as the physics service sees them: the Bullet body of a RigidBody
// while it takes part, else null.
using LiveBody = std::function<btRigidBody*(const RigidBody*)>;

// Every registered joint, joined or waiting to be. The service calls `join_waiting` before each
// step and `body_leaving` whenever a Bullet body leaves the simulation (even for a moment), so
// that no constraint ever refers to a body outside it.
class JointSet {
 public:
  explicit JointSet(btDiscreteDynamicsWorld& dyn) : dyn_(dyn) {}
  ~JointSet() { clear(); }
  JointSet(const JointSet&) = delete;
  JointSet& operator=(const JointSet&) = delete;

  JointProxy* add(Joint& joint);
  void remove(JointProxy* proxy);
  // Drops the constraint and forgets the frames: built anew from the current poses.
  void reset(JointProxy* proxy);
  void body_leaving(const btRigidBody* body);
  void join_waiting(const LiveBody& live);
  void clear();
  bool empty() const { return joints_.empty(); }

 private:
  void unjoin(JointProxy* p);
  void wait(JointProxy* p);
  bool join(JointProxy* p, const LiveBody& live);

  btDiscreteDynamicsWorld& dyn_;
  std::vector<std::unique_ptr<JointProxy>> joints_;
  std::vector<JointProxy*> waiting_;
};

}  // namespace engine::physics_detail
