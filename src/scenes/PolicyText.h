#pragma once
// The privacy policy as the game ships it, shown in the game when no policy page is configured
// (and offline), and the panel that shows it.
#include <string>

#include "engine/core/Engine.h"

namespace scenes {

const std::string& privacy_policy_text();

// A modal panel under `canvas` with the policy text and a Back button that hides it; starts
// hidden. Returns the panel.
engine::GameObject& build_policy_text_panel(engine::GameObject& canvas);

}  // namespace scenes
