/*
 * Forwards each query or setting to the PhysicsWorld that world() returns, adding only default
 * arguments. Nothing is kept between calls: the world is looked up again each time, so the answer
 * comes from whichever world is current at that moment. Including the header also brings in the
 * collider, rigid body and character controller types.
 */
#pragma once
// Physics for game code: the components and static helpers on the current world's PhysicsWorld.
#include <optional>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

class Physics {
 public:
  static PhysicsWorld& world();  // of World::get()
  static std::optional<RaycastHit> raycast(const Ray& ray, float max_distance, uint32_t mask = kDefaultRaycastMask,
                                           bool hit_triggers = false) {
    return world().raycast(ray, max_distance, mask, hit_triggers);
  }
  static std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance,
                                             uint32_t mask = kDefaultRaycastMask, bool hit_triggers = false) {
    return world().raycast_all(ray, max_distance, mask, hit_triggers);
  }
  static std::optional<RaycastHit> sphere_cast(const Ray& ray, float radius, float max_distance,
                                               uint32_t mask = kDefaultRaycastMask, bool hit_triggers = false) {
    return world().sphere_cast(ray, radius, max_distance, mask, hit_triggers);
  }
  // Unlike the casts above, this covers all layers and reports triggers by default; pass
  // kDefaultRaycastMask and false to select what a default raycast would.
  static std::vector<Collider*> overlap_sphere(Vec3 center, float radius, uint32_t mask = kAllLayers,
                                               bool hit_triggers = true) {
    return world().overlap_sphere(center, radius, mask, hit_triggers);
  }
  static Vec3 gravity() { return world().gravity(); }
  static void set_gravity(Vec3 g) { world().set_gravity(g); }
};

}  // namespace engine
