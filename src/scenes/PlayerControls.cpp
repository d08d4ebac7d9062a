#include "scenes/PlayerControls.h"

#include "engine/core/Engine.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "state/ControlSettings.h"

namespace scenes {

void wire_player_controls(const GameHud& hud, engine::FirstPersonCharacter& fpc) {
  fpc.capture_pointer = true;
  // Panels that want the cursor; the pause and end panels also stop time, which frees it too.
  fpc.release_for = {hud.pausePanel, hud.levelComplete, hud.gameOver, hud.rateUsPanel};
  fpc.mouse_sensitivity = ControlSettings::mouse_sensitivity();
  fpc.invert_y = ControlSettings::invert_y();
}

}  // namespace scenes
