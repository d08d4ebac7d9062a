#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

// What on_collision_enter receives: the other side of a new contact. Transient: valid only during
// the hook; keep Ref<> handles, never these pointers.
struct Collision {
  Collider* collider = nullptr;     // the other side's collider
  GameObject* game_object = nullptr;  // the other side's object
  RigidBody* rigidbody = nullptr;   // the other side's rigid body; null for static geometry
  Vec3 relative_velocity{0.0f};     // other side's velocity minus this side's, just before the step (m/s)
  Vec3 point{0.0f};                 // mean world position of the touching contact points
  Vec3 normal{0.0f};                // unit contact normal, pointing from the other side towards this one
};

}  // namespace engine
