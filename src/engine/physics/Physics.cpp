#include "engine/physics/Physics.h"

#include "engine/core/World.h"

namespace engine {

// Looks the service up in the current world on each call.
PhysicsWorld& Physics::world() { return World::get().service<PhysicsWorld>(); }

}  // namespace engine
