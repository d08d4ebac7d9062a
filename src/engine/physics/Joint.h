#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct JointProxy;
}

// Joins the RigidBody on this object to a connected body (or, without one, to a fixed point in
// the world) at an anchor, with limits: a ball joint (a cone of swing about `axis` plus a twist
// about it) or a hinge (a turn about `axis` between two angles). The joined bodies do not collide
// with each other.
//
// The joint takes part while it is enabled, its object is active and both bodies take part in
// physics as dynamic or kinematic bodies. The joint's frames are taken from the poses the bodies
// have when the joint first takes part, so place the bodies first; later the joint keeps that
// relative placement. A body that leaves physics (disabled, deactivated, destroyed) drops the
// joint at once; the joint comes back when both bodies take part again. Settings are read when
// the joint takes part; call `refresh()` after changing them on a live joint.
class Joint : public Behaviour {
 public:
  enum class Kind { Ball, Hinge };

  ~Joint() override;

  Kind kind = Kind::Ball;
  Ref<RigidBody> connected_body;  // [opt] empty: the anchor is fixed in the world
  Vec3 anchor{0.0f};              // in this object's local space (scaled with it)
  Vec3 axis{1.0f, 0.0f, 0.0f};    // this object's local space: the hinge axis, or the ball's twist axis [non-zero]
  // Ball: the greatest angle between the axis and its start direction, in degrees [0, 180], and
  // the greatest twist about the axis either way, in degrees [0, 180].
  float swing_limit = 45.0f;
  float twist_limit = 30.0f;
  // Hinge: the turn about the axis from the start pose, in degrees, [-180, 180], min <= max.
  // Positive turns follow the right-hand rule about the axis.
  float min_angle = -90.0f;
  float max_angle = 90.0f;

  // Whether the joint is in the simulation now.
  bool joined() const;
  // Hinge only: the current turn about the axis in degrees (0 at the start pose, or when not joined).
  float hinge_angle() const;
  // Applies changed settings: the joint is rebuilt from the current poses before the next step.
  void refresh();

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  physics_detail::JointProxy* proxy_ = nullptr;
};

}  // namespace engine
