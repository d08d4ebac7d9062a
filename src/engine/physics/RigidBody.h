#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyProxy;
}

// How add_force and add_explosion_force treat their vector.
enum class ForceMode {
  Force,           // newtons, spread over the next fixed step (mass matters)
  Acceleration,    // m/s², spread over the next fixed step (mass ignored)
  Impulse,         // N·s, applied at once (mass matters)
  VelocityChange,  // m/s, applied at once (mass ignored)
};

// A simulated body made of the solid colliders on its object and on descendants without a body
// of their own (none: it still falls, but touches nothing). The body's origin (and centre of mass)
// is the object's position; inertia is that of its one collider, or of a box around several.
//
// Dynamic bodies are moved by the simulation, which writes their pose back to the Transform after
// each fixed step; setting the Transform teleports them (velocity kept). Kinematic bodies follow
// the Transform and push dynamic bodies out of their way, without being pushed themselves.
// Forces on kinematic, disabled or inactive bodies are ignored; a velocity set before the body
// takes part in physics is applied when it does.
class RigidBody : public Behaviour {
 public:
  ~RigidBody() override;

  float mass() const { return mass_; }
  void set_mass(float mass);  // kg [> 0; smaller values are raised to 0.0001]
  bool is_kinematic() const { return kinematic_; }
  void set_is_kinematic(bool kinematic);  // may switch at any time; a released body starts at rest
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool use);
  // Locks rotation against contacts and torques (the transform can still turn it).
  bool freeze_rotation() const { return freeze_rotation_; }
  void set_freeze_rotation(bool freeze);

  Vec3 velocity() const;  // m/s, world space
  void set_velocity(Vec3 v);
  Vec3 angular_velocity() const;  // rad/s, world space
  void set_angular_velocity(Vec3 w);

  // Non-finite vectors log an error and are ignored.
  void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `center`: strength `power` × (1 − d / radius), where d is the
  // distance from `center` to the nearest point of the body's colliders; nothing beyond `radius`
  // (radius ≤ 0: full strength at any distance). The push points from `center` moved down by
  // `upward_modifier` towards that nearest point, so a positive modifier lifts bodies, and it acts
  // at that point (bodies may spin unless rotation is frozen).
  void add_explosion_force(float power, Vec3 center, float radius, float upward_modifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

  // A body at rest for a while sleeps until something touches or pushes it.
  bool is_sleeping() const;
  void wake_up();
  void sleep();

  void hash_state(StateHasher& h) const override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  physics_detail::BodyProxy* proxy_ = nullptr;
  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool use_gravity_ = true;
  bool freeze_rotation_ = false;
  Vec3 pending_velocity_{0.0f};  // used while no simulated body exists
  Vec3 pending_angular_{0.0f};
};

}  // namespace engine
