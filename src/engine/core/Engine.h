/*
 * Thin forwarding calls that spare game code from handling the world itself. Lookups, spawning and
 * scene loads go to whatever World::get() returns, while destruction goes through the world that
 * the target belongs to. Lookups hand back raw pointers, so hold a result in a Ref when it must
 * outlast the frame.
 */
#pragma once
// Everything game code needs from the engine core, and short free functions on the current world.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

inline GameObject* find(std::string_view name) { return World::get().find(name); }
inline GameObject* find_with_tag(std::string_view tag) { return World::get().find_with_tag(tag); }
inline std::vector<GameObject*> find_objects_with_tag(std::string_view tag) {
  return World::get().find_objects_with_tag(tag);
}
template <class T>
T* find_object_of_type(bool include_inactive = false) {
  return World::get().find_object_of_type<T>(include_inactive);
}
inline GameObject& instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr) {
  return World::get().instantiate(t, position, rotation, parent);
}
// Asks the target for its world instead of using the current one, so the request reaches the world
// that holds it.
inline void destroy(GameObject& o, float delay = 0.0f) { o.world().destroy(o, delay); }
inline void destroy(Component& c, float delay = 0.0f) { c.world().destroy(c, delay); }
inline void load_scene(std::string_view name) { World::get().load_scene(name); }
inline void load_scene(int index) { World::get().load_scene(index); }

}  // namespace engine
