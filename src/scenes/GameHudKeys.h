#pragma once
// The words the game screen and "How to play" use for each action, with the key it is bound to.
// The keys come from the game's binding table (GameBindings: the player's saved bindings, or the
// defaults), so a key named on screen is the key that acts; `key_text` is only the name for the
// actions outside that table (Enter, M, F3, F11) and the start-up default.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/BindingTable.h"
#include "engine/input/Key.h"

namespace scenes {

enum class HudAction {
  Move, Look, Interact, PickUp, Drop, Stairs, Crouch, Hide, Shoot, Inject, Flashlight, Pause, NextNight,
  MainMenu, FrameTime, Fullscreen
};

struct HudKey {
  HudAction action;
  std::optional<engine::Key> key;  // empty for the actions of several keys or of the mouse
  const char* key_text;            // what the key is called on screen: "Q", "Space", "W A S D"
  const char* verb;                // "pick up / use"
  const char* touch;               // the touch way of the same action ("" when there is none)
};

// Every action, in the order the help texts list them.
const std::vector<HudKey>& hud_keys();
const HudKey& hud_key(HudAction action);
// The bound key; Key::Count for an action without a single key.
engine::Key hud_key_code(HudAction action);
// "Q", "Space", "W A S D": the first key or mouse button the binding table gives the action.
std::string hud_key_name(HudAction action);
// The binding table the names are read from, kept by the game screen when a play starts (and
// by the controls page after a change); without one the saved table is read.
void use_hud_bindings(const engine::BindingTable& table);

// The one-line key help of the game screen (keyboard play).
std::string hud_help_line();
// The how-to-play text of the main menu: keys, touch controls, and how a night ends.
std::string how_to_play_text();

}  // namespace scenes
