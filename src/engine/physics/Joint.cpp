/*
 * Ties a joint's enabling, disabling and destruction to the physics service, which owns the
 * constraint reached through the proxy.
 */
#include "engine/physics/Joint.h"

#include "engine/core/World.h"
#include "engine/physics/JointSet.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Joint::~Joint() {
  if (physics_) physics_->joint_disabled(*this);
}

bool Joint::joined() const { return proxy_ && proxy_->constraint; }

float Joint::hinge_angle() const {
  if (!joined() || kind != Kind::Hinge) return 0.0f;
  auto* hinge = static_cast<btHingeConstraint*>(proxy_->constraint.get());
  // Bullet reports radians, so 1.5708 comes back as about 90 degrees.
  return hinge->getHingeAngle() * 180.0f / 3.14159265358979f;
}

void Joint::refresh() {
  // Before the first on_enable there is nothing to rebuild, so the call does nothing.
  if (physics_) physics_->joint_refresh(*this);
}

void Joint::on_enable() {
  physics_ = &world().service<PhysicsWorld>();
  physics_->joint_enabled(*this);
}

void Joint::on_disable() {
  if (physics_) physics_->joint_disabled(*this);
}

void Joint::on_destroy() {
  if (physics_) physics_->joint_disabled(*this);
}

}  // namespace engine
