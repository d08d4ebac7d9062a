// The physics service's face: what the components tell it (colliders and bodies joining,
// leaving and changing, joints), body state they read and push (velocities, forces, sleep),
// gravity and counts. The work is done by the parts listed in PhysicsWorldImpl.h.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

PhysicsWorld::PhysicsWorld(World& world) : Service(world), impl_(std::make_unique<Impl>(world)) {
  // Colliders placed from now on take their pose as they join; later moves come through the list.
  world.watch_moved_transforms();
  // The query object only points at the sphere; both belong to the same Impl. The tag keeps code
  // that checks the user index before casting the user pointer from taking this object for a body.
  impl_->query_object.setCollisionShape(&impl_->query_sphere);
  impl_->query_object.setUserIndex(kQueryTag);
}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::set_gravity(Vec3 g) {
  // A bad value is refused whole and the old gravity stays; otherwise it would spread into the
  // bodies' velocities and poses.
  if (!is_finite(g)) {
    log_error("Physics: gravity not changed, the value is not finite");
    return;
  }
  impl_->gravity = g;
  impl_->dyn.setGravity(to_bt(g));
  // Bullet passes world gravity on only to bodies that are awake, so it is applied to each body
  // here. Dynamic ones are then woken, or a sleeper would stay put under the new pull.
  for (BodyProxy* b : impl_->bodies) {
    impl_->apply_gravity(b);
    if (!b->rb->is_kinematic()) b->body->activate(true);
  }
}

void PhysicsWorld::sync_transforms() { impl_->sync(); }

// Adds the standalone colliders to those inside bodies: 3 standalone and two bodies with 2 and 1
// children give 6. It does not sync first.
int PhysicsWorld::collider_count() const {
  size_t n = impl_->standalone.size();
  for (BodyProxy* b : impl_->bodies) n += b->children.size();
  return static_cast<int>(n);
}

int PhysicsWorld::body_count() const { return static_cast<int>(impl_->bodies.size()); }

// ---------------------------------------------------------------- component hooks

void PhysicsWorld::collider_enabled(Collider& c) {
  // The proxy is made at the first enable and kept through later disables, so its id keeps the
  // order of first enabling.
  Impl& m = *impl_;
  ColliderProxy* p = c.proxy_;
  if (!p) {
    auto owned = std::make_unique<ColliderProxy>();
    p = owned.get();
    p->collider = &c;
    p->id = m.next_id++;
    // Read before the push, when the size is still the index the new entry will get.
    p->all_index = m.all.size();
    m.all.push_back(std::move(owned));
    c.proxy_ = p;
    m.index(c.game_object()).colliders.push_back(p);
  }
  if (p->registered) return;
  p->registered = true;
  m.place(p);
}

// Only takes the collider out of the simulation; the proxy and its id remain for the next enable.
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
  // The lists hold plain pointers, so the proxy has to leave them before it is freed at the end.
  if (p->bad_pose) erase_value(m.bad_colliders, p);
  m.forget_pairs(p, world().in_frame());
  c.proxy_ = nullptr;
  m.unindex(c.game_object(), p, nullptr);
  // Removal by swapping with the last entry: taking slot 1 of 4 moves the proxy from slot 3 into
  // slot 1 and corrects its index. The pop then frees this proxy, so nothing may use it
  // afterwards.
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
  // Marked even while the collider is disabled, so the change is not lost before it is next
  // placed.
  p->shape_dirty = true;
  if (!p->registered) return;
  impl_->unplace(p);
  impl_->place(p);
}

// Friction needs no new placement. Bullet keeps one friction value per object, so a collider
// inside a body has it set for the body as a whole.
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
  // A sync can place colliders or leave them out, so the answer is read only after it.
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
    m.index(rb.game_object()).bodies.push_back(b);
  }
  if (b->registered) return;
  b->registered = true;
  // The body is set up before its subtree is regrouped, so it is there for the colliders below it
  // to join.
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
    erase_value(m.bad_bodies, b);
  }
  // Keep the simulated velocity for when it comes back.
  if (b->body) {
    rb.pending_velocity_ = to_vec(b->body->getLinearVelocity());
    rb.pending_angular_ = to_vec(b->body->getAngularVelocity());
  }
  // After the regroup this local list is the only record of the former children. Placement None
  // marks those that still have no place, which the last loop relies on.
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
  // Has to run while `proxy_` is still set, because body_disabled finds the body through it.
  if (b->registered) body_disabled(rb);
  rb.proxy_ = nullptr;
  m.unindex(rb.game_object(), nullptr, b);
  m.all_bodies.erase(std::remove_if(m.all_bodies.begin(), m.all_bodies.end(),
                                    [b](const std::unique_ptr<BodyProxy>& o) { return o.get() == b; }),
                     m.all_bodies.end());
}

// A disabled body is skipped, as body_enabled rebuilds it anyway.
void PhysicsWorld::body_changed(RigidBody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b || !b->registered) return;
  impl_->rebuild_body(b);
}

// The joint is only registered here; the next fixed step joins it, once the bodies it needs are in
// the simulation.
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
  erase_value(m.joint_components, &j);
}

void PhysicsWorld::joint_refresh(Joint& j) { impl_->joints.reset(j.proxy_); }

bool PhysicsWorld::body_live(const RigidBody& rb) {
  BodyProxy* b = rb.proxy_;
  return b && b->registered && b->body;
}

// Reads the proxy and its Bullet body unchecked, so both must exist; body_live tells whether they
// do.
Vec3 PhysicsWorld::body_velocity(const RigidBody& rb, bool angular) {
  btRigidBody* body = rb.proxy_->body.get();
  return to_vec(angular ? body->getAngularVelocity() : body->getLinearVelocity());
}

void PhysicsWorld::set_body_velocity(RigidBody& rb, Vec3 v, bool angular) {
  btRigidBody* body = rb.proxy_->body.get();
  if (rb.is_kinematic()) return;  // kinematic bodies move with their transform
  if (angular) {
    // Setting the velocity directly bypasses Bullet's angular factor, so frozen rotation is
    // enforced by hand.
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
  // Bullet wants the offset from the center of mass: a world point (1,2,0) with the center at
  // (1,0,0) gives (0,2,0). Without a point the offset is zero and the push causes no spin.
  btVector3 rel = at_point ? to_bt(*at_point) - body->getCenterOfMassPosition() : btVector3(0, 0, 0);
  if (torque) {
    switch (mode) {
      case ForceMode::Force: body->applyTorque(f); break;
      case ForceMode::Impulse: body->applyTorqueImpulse(f); break;
      case ForceMode::Acceleration:
        // Changes the spin at once, whatever the inertia: 5 rad/s² with a step of 0.02 s adds 0.1
        // rad/s. The angular factor is multiplied in because the setter does not apply it.
        body->setAngularVelocity(body->getAngularVelocity() + f * body->getAngularFactor() * world().fixed_dt());
        break;
      case ForceMode::VelocityChange:
        body->setAngularVelocity(body->getAngularVelocity() + f * body->getAngularFactor());
        break;
    }
  } else {
    switch (mode) {
      case ForceMode::Force: body->applyForce(f, rel); break;
      // Bullet divides by mass, so multiplying first cancels it: 10 m/s² on a mass of 4 becomes a
      // force of 40 and again 10 m/s².
      case ForceMode::Acceleration: body->applyForce(f * mass, rel); break;
      case ForceMode::Impulse: body->applyImpulse(f, rel); break;
      case ForceMode::VelocityChange: body->applyImpulse(f * mass, rel); break;
    }
  }
  // A sleeping body is not integrated, so the push would have no visible effect without waking it.
  body->activate(true);
}

// A body left out of the simulation counts as not sleeping.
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
    // Cleared before sleeping, so the body does not resume its old motion when it wakes.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
  }
}

}  // namespace engine
