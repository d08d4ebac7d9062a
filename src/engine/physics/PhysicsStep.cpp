// The fixed step of the physics service: mirror what moved, join waiting joints, simulate one
// step of fixed_dt, write the dynamic bodies' poses back to their transforms, then raise the
// step's trigger and collision events.
#include "engine/physics/PhysicsWorldImpl.h"

#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {

bool same_bits(const btVector3& a, const btVector3& b) {
  return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool same_bits(const btTransform& a, const btTransform& b) {
  return same_bits(a.getOrigin(), b.getOrigin()) && same_bits(a.getBasis()[0], b.getBasis()[0]) &&
         same_bits(a.getBasis()[1], b.getBasis()[1]) && same_bits(a.getBasis()[2], b.getBasis()[2]);
}

bool at_rest(const btVector3& v) { return v.x() == 0 && v.y() == 0 && v.z() == 0; }

}  // namespace

// As Bullet's own prediction, body by body, except that a body at rest whose inputs are bit for
// bit those of its last prediction keeps that prediction (and its zero velocities).
void RestAwareDynamicsWorld::predictUnconstraintMotion(btScalar time_step) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    BodyProxy* proxy = body->getUserIndex() == kBodyTag ? static_cast<BodyProxy*>(body->getUserPointer()) : nullptr;
    if (!proxy) {
      body->applyDamping(time_step);
      body->predictIntegratedTransform(time_step, body->getInterpolationWorldTransform());
      continue;
    }
    BodyProxy::RestPrediction& rest = proxy->rest_prediction;
    const btVector3& linear = body->getLinearVelocity();
    const btVector3& angular = body->getAngularVelocity();
    const bool resting = at_rest(linear) && at_rest(angular);
    if (resting && rest.valid && rest.step == time_step && same_bits(linear, rest.linear) &&
        same_bits(angular, rest.angular) && same_bits(body->getWorldTransform(), rest.from) &&
        same_bits(body->getInterpolationWorldTransform(), rest.predicted))
      continue;
    body->applyDamping(time_step);
    body->predictIntegratedTransform(time_step, body->getInterpolationWorldTransform());
    rest.valid = resting;
    if (resting) {
      rest.step = time_step;
      rest.linear = body->getLinearVelocity();
      rest.angular = body->getAngularVelocity();
      rest.from = body->getWorldTransform();
      rest.predicted = body->getInterpolationWorldTransform();
    }
  }
}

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
  // The step updates the bounds of every body awake at its start (some fall asleep in it).
  for (BodyProxy* b : m.bodies) {
    b->prev_velocity = b->body->getLinearVelocity();
    if (b->body->isActive()) m.note_bounds(b->body.get());
  }
  m.dyn.stepSimulation(world().fixed_dt(), 0);
  for (BodyProxy* b : m.bodies)
    if (b->body->isActive()) m.note_bounds(b->body.get());
  // Dynamic bodies tell their transforms where they went.
  for (BodyProxy* b : m.bodies) {
    if (b->rb->is_kinematic()) continue;
    btRigidBody* body = b->body.get();
    const btTransform& t = body->getWorldTransform();
    if (same_transform(t, b->written)) continue;
    if (!finite_transform(t)) {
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
  // Hooks cannot start another step while these are raised, so the list is reused.
  std::vector<Event>& events = m.step_events;
  events.clear();
  m.detect_triggers(events);
  m.detect_collisions(events);
  Impl::dispatch(events);
  events.clear();
}

}  // namespace engine
