#pragma once
#include "scenes/MainMenuRefs.h"

namespace scenes {

// The controls and comfort page, opened from the options panel by its "Controls" button and
// left by its own back button. Each choice is saved as it is made (ControlSettings).
void build_controls_panel(MainMenuRefs& r, engine::GameObject& options_panel);

}  // namespace scenes
