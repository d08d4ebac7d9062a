#pragma once
#include "engine/core/World.h"

namespace scenes {

inline constexpr const char* kGamePlaySceneName = "GamePlay";
inline constexpr int kGamePlayBuildIndex = 2;

// Stands in for the house until its own builder is registered under "GamePlay": it says so,
// shows the stored game type, mode, days, character and level, offers a Main menu button and
// goes back to the menu by itself after 10 seconds.
void build_gameplay_placeholder(engine::World& world);

}  // namespace scenes
