#pragma once
#include "scenes/GameHud.h"

namespace engine {
class FirstPersonCharacter;
}

namespace scenes {

// The desktop controls of the player's first-person character: the mouse is captured in play
// (freed by the pause and end panels) and the saved mouse sensitivity and invert-Y apply.
void wire_player_controls(const GameHud& hud, engine::FirstPersonCharacter& fpc);

// The game screen's shortcuts from the saved binding table: each action clicks its on-screen
// button, the movement keys drive the axes, interact and flashlight hold the keys their
// components read, and the buttons' "[key]" labels and the hint line name the bound inputs.
void wire_shortcuts(const GameHud& hud);

}  // namespace scenes
