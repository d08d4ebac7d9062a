#pragma once
#include "scenes/GameHud.h"

namespace engine {
class FirstPersonCharacter;
}

namespace scenes {

// The desktop controls of the player's first-person character: the mouse is captured in play
// (freed by the pause and end panels) and the saved mouse sensitivity and invert-Y apply.
void wire_player_controls(const GameHud& hud, engine::FirstPersonCharacter& fpc);

}  // namespace scenes
