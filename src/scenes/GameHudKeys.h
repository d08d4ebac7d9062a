#pragma once
// The keys of the game screen in one table: the key each action is bound to, the words the game
// screen and "How to play" use for it. The buttons' labels, the shortcut bindings, the help line
// and the how-to-play text all read it, so a key named on screen is the key that acts.
#include <optional>
#include <string>
#include <vector>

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
// "Q", "Space", "W A S D".
std::string hud_key_name(HudAction action);

// The one-line key help of the game screen (keyboard play).
std::string hud_help_line();
// The how-to-play text of the main menu: keys, touch controls, and how a night ends.
std::string how_to_play_text();

}  // namespace scenes
