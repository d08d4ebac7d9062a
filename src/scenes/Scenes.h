#pragma once
#include <string>

#include "engine/core/World.h"

namespace scenes {

// Registers every scene builder of the game with the engine (once per run; calling it again
// re-registers the same builders).
void register_all();

// Registers one builder and remembers its build position (use it instead of
// World::register_scene so that start_scene() knows the list).
void add(std::string name, int build_index, engine::SceneBuilder builder);

// The scene a run starts in: the one at build position 0, or "Demo" while there is none.
std::string start_scene();
// The name registered at a build position, or empty.
std::string name_at(int build_index);

}  // namespace scenes
