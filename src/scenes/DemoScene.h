#pragma once
#include "engine/core/World.h"

namespace scenes {

inline constexpr const char* kDemoSceneName = "Demo";
// Outside the game's own build positions (0, 1, 2, ...): loaded by name only.
inline constexpr int kDemoBuildIndex = 100;

// A small dark room of the house at night: wooden floor, walls, furniture made of boxes and
// cylinders, moonlight through a window, a weak lamp, fog, and a camera with a flashlight that
// the player walks (W A S D or the arrow keys) and turns (drag with the mouse). Panels show the
// title, the graphics quality (a drop-down list) and the flashlight's strength (a slider); a
// button switches the flashlight; Escape quits.
void build_demo_scene(engine::World& world);

}  // namespace scenes
