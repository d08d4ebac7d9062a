#pragma once
#include <string>

#include "engine/input/BindingTable.h"

namespace engine {
class Input;
}

namespace scenes {

// The game's actions and their inputs, in one table that the game screen's shortcuts, its
// button labels and hint line, and the controls page all read. Saved under a key of our own:
//   "opt.bindings"  text, "": BindingTable::save() of the player's table (empty: defaults)
namespace game_bindings {

inline constexpr const char* kSavedKey = "opt.bindings";

// Action ids.
inline constexpr const char* kForward = "forward";
inline constexpr const char* kBack = "back";
inline constexpr const char* kLeft = "left";
inline constexpr const char* kRight = "right";
inline constexpr const char* kInteract = "interact";
inline constexpr const char* kPickUp = "pickup";
inline constexpr const char* kDrop = "drop";
inline constexpr const char* kCrouch = "crouch";
inline constexpr const char* kStairs = "stairs";
inline constexpr const char* kShoot = "shoot";
inline constexpr const char* kInject = "inject";
inline constexpr const char* kHide = "hide";
inline constexpr const char* kPause = "pause";
inline constexpr const char* kFlashlight = "flashlight";
inline constexpr const char* kHint = "hint";

engine::BindingTable defaults();
// The defaults with the saved table applied (a damaged saved text logs one line and keeps what
// it could read).
engine::BindingTable saved();
void save(const engine::BindingTable& table);  // writes and flushes

// The movement actions' keys become the keys of the axes "Horizontal" and "Vertical" (the pad's
// stick and d-pad stay).
void apply_movement(const engine::BindingTable& table, engine::Input& input);
// The actions that components read as named input buttons ("Interact", "Flashlight") get the
// table's keys, mouse buttons and pad buttons as those buttons' inputs, so a rebinding moves the
// action itself and not only its hint.
void apply_buttons(const engine::BindingTable& table, engine::Input& input);
// The input button an action's component reads; nullptr for the actions that click on-screen
// buttons or drive the axes.
const char* input_button(const char* action);
// One line of hints for the game screen ("WASD move   drag look   E interact ...").
std::string hint_line(const engine::BindingTable& table, bool mouse_captured);

}  // namespace game_bindings
}  // namespace scenes
