#pragma once
#include <string>

#include "engine/core/World.h"

namespace scenes {

// Registers every scene builder of the game with the engine (once per run; calling it again
// re-registers the same builders).
void register_all();

// The scene a run starts in: the one at build position 0, or "Demo" while there is none.
std::string start_scene();

// The scene a demo starts in: the main menu when there is one, else the game scene.
std::string demo_start_scene();

}  // namespace scenes
