/*
 * Turns joint settings into Bullet constraints and keeps each joint either joined or in the
 * waiting list until its bodies are live. A proxy starts out waiting, join_waiting tries to build
 * its constraint, and body_leaving takes the constraint away and queues the proxy again. The
 * frames outlive the constraint, so a joint that comes back keeps its first relative placement
 * until reset drops them. Bullet holds only raw pointers to the constraints, so the dynamics world
 * must outlive this set.
 */
#include "engine/physics/JointSet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr int kJointSolverPasses = 10;

btVector3 to_bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
btQuaternion to_bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// The shortest turn that takes unit vector `from` to unit vector `to`.
Quat turn_between(Vec3 from, Vec3 to) {
  float d = glm::dot(from, to);
  if (d > 0.99999f) return quat_identity();
  // For opposite vectors the cross product vanishes, so a half turn about some perpendicular axis
  // is used. The helper axis is switched to y when `from` lies near x, or this cross product would
  // vanish too.
  if (d < -0.99999f) {
    Vec3 side = std::abs(from.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 axis = glm::normalize(glm::cross(from, side));
    return glm::angleAxis(3.14159265358979f, axis);
  }
  Vec3 c = glm::cross(from, to);
  // Normalizing (1 + cos, cross) gives the half-angle quaternion without trigonometry: z to x has
  // d = 0 and c = (0,1,0), which is a quarter turn about y.
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

// A non-finite value becomes 0 before clamping, because NaN would pass through the clamp; infinity
// therefore gives 0 and not the upper limit.
float limit_deg(float v, float lo, float hi) { return std::clamp(std::isfinite(v) ? v : 0.0f, lo, hi); }

}  // namespace

JointProxy* JointSet::add(Joint& joint) {
  auto owned = std::make_unique<JointProxy>();
  JointProxy* p = owned.get();
  p->joint = &joint;
  joints_.push_back(std::move(owned));
  wait(p);
  return p;
}

void JointSet::remove(JointProxy* p) {
  if (!p) return;
  // The constraint must leave the Bullet world before erasing the proxy frees it.
  unjoin(p);
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), p), waiting_.end());
  joints_.erase(std::remove_if(joints_.begin(), joints_.end(),
                               [p](const std::unique_ptr<JointProxy>& o) { return o.get() == p; }),
                joints_.end());
}

void JointSet::reset(JointProxy* p) {
  if (!p) return;
  unjoin(p);
  p->framed = false;
  wait(p);
}

void JointSet::body_leaving(const btRigidBody* body) {
  if (!body) return;
  for (auto& owned : joints_) {
    JointProxy* p = owned.get();
    // The frames are kept here, unlike in reset, so rejoining does not take new ones from the
    // current poses.
    if (p->constraint && (p->a == body || p->b == body)) {
      unjoin(p);
      wait(p);
    }
  }
}

void JointSet::join_waiting(const LiveBody& live) {
  if (waiting_.empty()) return;
  std::vector<JointProxy*> still;
  for (JointProxy* p : waiting_) {
    if (join(p, live)) {
      p->waiting = false;
    } else {
      // Its waiting flag stays true, which keeps wait() from listing it twice.
      still.push_back(p);
    }
  }
  waiting_ = std::move(still);
}

void JointSet::clear() {
  for (auto& p : joints_) unjoin(p.get());
  waiting_.clear();
  joints_.clear();
}

void JointSet::unjoin(JointProxy* p) {
  if (!p->constraint) return;
  dyn_.removeConstraint(p->constraint.get());
  // A sleeping body would not react to losing the constraint that held it, so both are woken.
  if (p->a) p->a->activate(true);
  if (p->b) p->b->activate(true);
  p->constraint.reset();
  p->a = nullptr;
  p->b = nullptr;
}

void JointSet::wait(JointProxy* p) {
  if (p->waiting) return;
  p->waiting = true;
  waiting_.push_back(p);
}

// Returns false to leave the joint waiting for a later try; nothing is added to the Bullet world
// before all checks have passed.
bool JointSet::join(JointProxy* p, const LiveBody& live) {
  Joint& j = *p->joint;
  btRigidBody* a = live(j.game_object().get_component<RigidBody>());
  if (!a) return false;
  btRigidBody* b = nullptr;
  if (RigidBody* other = j.connected_body.get()) {
    if (&other->game_object() == &j.game_object()) {
      if (!p->framed) log_error("Joint on '" + j.game_object().name() + "' is connected to its own body; it is left out");
      // Marks the error as logged, so the retry before each step stays silent until a reset.
      p->framed = true;
      return false;
    }
    b = live(other);
    if (!b) return false;
  }
  if (!p->framed) {
    Vec3 axis = j.axis;
    if (!is_finite(axis) || glm::length(axis) < 1e-6f) {
      log_error("Joint on '" + j.game_object().name() + "' has no axis; the x axis is used");
      axis = Vec3(1, 0, 0);
    }
    axis = glm::normalize(axis);
    // Bullet's cone turns about its frame's x axis, its hinge about the z axis.
    Vec3 frame_axis = j.kind == Joint::Kind::Hinge ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    const Transform& t = j.transform();
    btTransform world_frame(to_bt(t.rotation() * turn_between(frame_axis, axis)), to_bt(t.transform_point(j.anchor)));
    // Both frames describe the same world frame, so the joint starts at rest: with an unturned
    // body at x = 2 and the anchor at world x = 3, frame_a has its origin at x = 1.
    p->frame_a = a->getWorldTransform().inverse() * world_frame;
    p->frame_b = b ? b->getWorldTransform().inverse() * world_frame : world_frame;
    p->framed = true;
    // Records which space frame_b is in, since a frame taken in a body's space must not be used
    // against the world.
    p->to_world = b == nullptr;
  } else if (!b && !p->to_world) {
    return false;  // its connected body is gone
  }
  btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
  std::unique_ptr<btTypedConstraint> c;
  if (j.kind == Joint::Kind::Hinge) {
    auto hinge = std::make_unique<btHingeConstraint>(*a, other, p->frame_a, p->frame_b, false);
    float lo = limit_deg(j.min_angle, -180.0f, 180.0f);
    float hi = limit_deg(j.max_angle, -180.0f, 180.0f);
    // Bullet treats a lower limit above the upper one as no limit, so 90 and -90 are swapped to
    // keep the hinge bounded.
    if (lo > hi) std::swap(lo, hi);
    hinge->setLimit(lo * kDegToRad, hi * kDegToRad);
    c = std::move(hinge);
  } else {
    auto cone = std::make_unique<btConeTwistConstraint>(*a, other, p->frame_a, p->frame_b);
    float swing = limit_deg(j.swing_limit, 0.0f, 180.0f) * kDegToRad;
    cone->setLimit(swing, swing, limit_deg(j.twist_limit, 0.0f, 180.0f) * kDegToRad);
    c = std::move(cone);
  }
  // Chains of joints under load (a ragdoll) need more passes than contacts do to hold their limits.
  c->setOverrideNumSolverIterations(kJointSolverPasses);
  // The second argument turns off collisions between the two joined bodies.
  dyn_.addConstraint(c.get(), true);
  a->activate(true);
  if (b) b->activate(true);
  p->constraint = std::move(c);
  p->a = a;
  p->b = b;
  return true;
}

}  // namespace engine::physics_detail
