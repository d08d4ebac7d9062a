#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace engine {

class Collider;
class RigidBody;
class CharacterController;
class Joint;
enum class ForceMode;

// Layer masks: one bit per layer (GameObject::layer(), 0..31).
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Everything but the Ignore Raycast layer (where trigger volumes count by default, see Collider).
inline constexpr uint32_t kDefaultRaycastMask = kAllLayers & ~(1u << kIgnoreRaycastLayer);
constexpr uint32_t layer_bit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }
// Longest ray or sweep; longer (and infinite) distances are cut to this.
inline constexpr float kMaxQueryDistance = 100000.0f;

// One ray or sweep hit. Transient: valid only during the current call and frame; hold Ref<>s to
// keep anything.
struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* game_object = nullptr;
  RigidBody* rigidbody = nullptr;  // the body the collider is part of, or null
  Vec3 point{0.0f};                // world position of the hit
  Vec3 normal{0.0f};               // unit surface normal at the hit
  float distance = 0.0f;           // from the ray origin along its direction
};

// The physics service (Bullet inside): colliders, bodies, controllers, queries and contact events.
// Get it with world.service<PhysicsWorld>(); the static helpers in Physics.h use the current world.
//
// Each fixed step (after fixed_update) it mirrors moved transforms, steps the simulation once by
// the fixed time, writes dynamic poses back, then raises, in this order: trigger exits, trigger
// enters, trigger stays (every step a pair overlaps, the step of its enter included) and collision
// enters. Hooks reach every awakened component of both objects (enabled or not) while the object is
// active. Trigger pairs are exact shape overlaps; a trigger pairs with any collider (static, body,
// controller, trigger) of another object. A pair ends with exit when its colliders part, or one is
// disabled or its object deactivated (at the next step), or destroyed (at once, during destruction).
//
// Ray and sweep reaches are inclusive: a hit at exactly max_distance counts. Of colliders hit at the
// same distance, the one that joined the world first (its first enable) comes first, in every query.
//
// Queries see every change made so far (transforms, enables, sizes). A ray does not hit a collider
// it starts inside (so the view ray passes out of the player's own capsule), nor a sphere cast one
// that its sphere overlaps at the start; mesh triangles are hit from either side. Bad input
// (non-finite values, a zero direction, a distance or radius that is not positive) logs an error and
// gives an empty result; a collider whose transform is not finite logs once and is left out until
// it is valid again.
//
// Simulation: one step of fixed_dt per fixed step, six solver passes; a body slower than about
// 0.2 m/s for two seconds falls asleep until touched or pushed.
class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // Nearest hit along the ray within max_distance on the layers of `mask`; triggers only when
  // hit_triggers.
  std::optional<RaycastHit> raycast(const Ray& ray, float max_distance, uint32_t mask = kDefaultRaycastMask,
                                    bool hit_triggers = false);
  // Every collider the ray crosses, nearest first (one hit per collider).
  std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance, uint32_t mask = kDefaultRaycastMask,
                                      bool hit_triggers = false);
  // A sphere of `radius` swept along the ray: the first collider it touches.
  std::optional<RaycastHit> sphere_cast(const Ray& ray, float radius, float max_distance,
                                        uint32_t mask = kDefaultRaycastMask, bool hit_triggers = false);
  // Every collider overlapping the sphere (exact shapes), in a stable order.
  std::vector<Collider*> overlap_sphere(Vec3 center, float radius, uint32_t mask = kAllLayers,
                                        bool hit_triggers = true);

  Vec3 gravity() const;  // m/s², default (0, -9.81, 0)
  void set_gravity(Vec3 g);

  // Mirrors transform changes now; queries and steps do this themselves.
  void sync_transforms();
  // Colliders and bodies currently in the simulation (for tests and diagnostics).
  int collider_count() const;
  int body_count() const;

  void after_fixed_update() override;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class CharacterController;
  friend class Joint;
  struct Impl;

  // Used by the components.
  void collider_enabled(Collider& c);
  void collider_disabled(Collider& c);
  void collider_destroyed(Collider& c);
  void collider_changed(Collider& c);
  void collider_friction_changed(Collider& c);
  RigidBody* collider_body(const Collider& c);
  void body_enabled(RigidBody& b);
  void body_disabled(RigidBody& b);
  void body_destroyed(RigidBody& b);
  void body_changed(RigidBody& b);
  bool body_live(const RigidBody& b);
  Vec3 body_velocity(const RigidBody& b, bool angular);
  void set_body_velocity(RigidBody& b, Vec3 v, bool angular);
  void body_push(RigidBody& b, Vec3 v, ForceMode mode, bool torque, const Vec3* at_point);
  bool body_sleeping(const RigidBody& b);
  void body_activate(RigidBody& b, bool awake);
  void joint_enabled(Joint& j);
  void joint_disabled(Joint& j);
  void joint_refresh(Joint& j);

  // Character controller motion: an upright capsule (world radius, half its axis segment) swept
  // from `from_center` by `delta`, skipping `self`; and the push that takes such a capsule at
  // `at_center` out of static and kinematic geometry.
  struct SweepHit {
    float distance;
    Vec3 point;
    Vec3 normal;
  };
  std::optional<SweepHit> sweep_capsule(const Collider& self, float radius, float half_segment, Vec3 from_center,
                                        Vec3 delta);
  Vec3 capsule_penetration(const Collider& self, float radius, float half_segment, Vec3 at_center);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
