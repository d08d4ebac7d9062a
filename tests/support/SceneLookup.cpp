/*
 * Scans the world's objects in their listed order and climbs the parents of each name match when
 * an ancestor is asked for.
 */
#include "support/SceneLookup.h"

#include "engine/core/World.h"

namespace testing_support {

engine::GameObject* find_named(const engine::World& world, const std::string& name, const std::string& under) {
  for (engine::GameObject* o : world.all_objects()) {
    if (o->name() != name) continue;
    if (under.empty()) return o;
    // Starts at the parent, so an object never counts as its own ancestor.
    for (engine::Transform* t = o->transform().parent(); t; t = t->parent())
      if (t->game_object().name() == under) return o;
  }
  return nullptr;
}

}  // namespace testing_support
