#pragma once
#include <string>
#include <utility>
#include <vector>

#include "scenes/GameHud.h"

namespace engine {
class FirstPersonCharacter;
}
class Detection;

namespace scenes {

// The desktop controls of the player's first-person character: the mouse is captured in play
// (freed by the pause and end panels) and the saved mouse sensitivity and invert-Y apply.
void wire_player_controls(const GameHud& hud, engine::FirstPersonCharacter& fpc);

// The game screen's shortcuts from the saved binding table: each action clicks its on-screen
// button, the movement keys drive the axes, interact and flashlight become the inputs of the
// named buttons their components read, and the buttons' "[key]" labels and the hint line name the bound inputs.
void wire_shortcuts(const GameHud& hud);

// The game screen's buttons, by object name, and the action whose bindings click each, for a
// player that goes by the bindings instead of touching them (the scripted player on a pad).
const std::vector<std::pair<std::string, std::string>>& hud_button_actions();

// The saved comfort choices: the eye camera's field of view, the game screen's scale, the
// high-contrast crosshair (Detection's aim sprites) and the dimmed capture flash. At their
// defaults nothing changes.
void wire_comfort(const GameHud& hud, engine::GameObject& eye, Detection& detection);

}  // namespace scenes
