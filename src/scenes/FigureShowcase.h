#pragma once
// Tool scenes that frame what the figures look like, for screenshots (`--scene "Showcase ..."
// --screenshot FILE`): a villain in the house under the flashlight, an item held in view, the
// opened chest, the main door with its locks, the character screen. Each builds the real scene
// and then only moves the view and holds the posed thing still; nothing of it is saved.
#include "engine/core/World.h"

namespace scenes {

inline constexpr int kShowcaseBuildIndex = 110;  // and up, one per shot

// Registers the showcase scenes: "Showcase Villain 0" .. "Showcase Villain 4", "Showcase Hand 0" .. "Showcase Hand 14" (by item), "Showcase Aim 0" .. "Showcase Aim 14" (the item on
// the floor ahead, its name and icon shown),
// "Showcase Chest", "Showcase Door", "Showcase Boat", "Showcase Safe", "Showcase Characters",
// "Showcase Prop 0" .. "Showcase Prop 9" (the pantry door, security door, stun gun box, locker and
// wooden box, each closed and then opened), "Showcase Down 0" and "Showcase Down 1" (looking
// straight down, empty-handed and holding the crowbar), "Showcase Crouch" (crouched under the
// hall's coat shelf, looking up).
void register_showcase_scenes();

}  // namespace scenes
