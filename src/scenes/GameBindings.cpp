/*
 * Turns one table of actions and inputs into everything the controls need: the built-in defaults,
 * the player's saved version of them, the live input settings and the hint text. A table comes
 * from defaults(), has the stored text laid over it in saved(), and is then passed to
 * apply_movement and apply_buttons, which copy its codes into the Input object. Those copies do
 * not follow later edits of the table, so both must be called again after a rebinding. save()
 * stores a table and refreshes the key names on the game screen, but leaves the Input object
 * alone.
 */
#include "scenes/GameBindings.h"

#include "scenes/GameHudKeys.h"

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"

namespace scenes::game_bindings {

using engine::Binding;
using engine::BindingTable;
using engine::GamepadButton;
using engine::Key;

namespace {

engine::SettingsStore& store() { return engine::World::get().service<engine::SettingsStore>(); }

// Keeps the slot order and drops mouse and pad bindings, since the axes take keys only. An unknown
// action gives an empty list.
std::vector<Key> keys_of(const BindingTable& t, const char* id) {
  std::vector<Key> keys;
  if (const BindingTable::Action* a = t.find(id))
    for (const Binding& b : a->bound)
      if (b.kind == Binding::Kind::Key) keys.push_back(static_cast<Key>(b.code));
  return keys;
}

// The first keyboard or mouse binding of an action, as shown in hints ("" when it has none).
std::string first(const BindingTable& t, const char* id) {
  // Stops before the pad slot, so an action bound only on the pad has no hint text.
  if (const BindingTable::Action* a = t.find(id))
    for (int s = 0; s < BindingTable::kPadSlot; ++s)
      if (!a->bound[s].empty()) return a->bound[s].display_name();
  return {};
}

}  // namespace

BindingTable defaults() {
  BindingTable t;
  // Fills the second keyboard slot where an action has one key, so that the pad button still lands
  // in the third.
  const Binding none;
  t.add(kForward, "Forward", Binding::key(Key::W), Binding::key(Key::Up));
  t.add(kBack, "Back", Binding::key(Key::S), Binding::key(Key::Down));
  t.add(kLeft, "Left", Binding::key(Key::A), Binding::key(Key::Left));
  t.add(kRight, "Right", Binding::key(Key::D), Binding::key(Key::Right));
  t.add(kInteract, "Interact", Binding::key(Key::E), none, Binding::pad(GamepadButton::A));
  t.add(kPickUp, "Pick up / use", Binding::key(Key::Q), none, Binding::pad(GamepadButton::X));
  t.add(kDrop, "Drop", Binding::key(Key::X), none, Binding::pad(GamepadButton::LeftShoulder));
  t.add(kCrouch, "Crouch", Binding::key(Key::C), none, Binding::pad(GamepadButton::LeftStick));
  t.add(kStairs, "Stairs", Binding::key(Key::R), none, Binding::pad(GamepadButton::RightStick));
  t.add(kShoot, "Shoot", Binding::key(Key::Space), none, Binding::pad(GamepadButton::RightShoulder));
  t.add(kInject, "Injection", Binding::key(Key::V));  // pad Back is the back key
  t.add(kHide, "Hide / come out", Binding::key(Key::H), none, Binding::pad(GamepadButton::Y));
  t.add(kPause, "Pause", Binding::key(Key::Escape), none, Binding::pad(GamepadButton::Start));
  t.add(kFlashlight, "Flashlight", Binding::key(Key::F));
  t.add(kHint, "Hint", Binding::key(Key::T));
  return t;
}

BindingTable saved() {
  BindingTable t = defaults();
  const std::string text = store().get_string(kSavedKey, "");
  if (!t.load(text)) engine::log_warning("Controls: part of the saved key bindings was not understood; kept the rest");
  return t;
}

void save(const BindingTable& table) {
  store().set_string(kSavedKey, table.save());
  store().flush();
  use_hud_bindings(table);  // the game screen's and the help texts' key names follow at once
}

void apply_movement(const BindingTable& table, engine::Input& input) {
  // The negative direction comes first: left before right here, back before forward below.
  input.set_axis_keys("Horizontal", keys_of(table, kLeft), keys_of(table, kRight));
  input.set_axis_keys("Vertical", keys_of(table, kBack), keys_of(table, kForward));
}

const char* input_button(const char* action) {
  // A string_view makes the comparisons below go by text rather than by pointer, and turns a null
  // action into one that matches nothing.
  const std::string_view a = action ? action : "";
  if (a == kInteract) return "Interact";
  if (a == kFlashlight) return "Flashlight";
  return nullptr;
}

void apply_buttons(const BindingTable& table, engine::Input& input) {
  // Each id listed here must also be known to input_button, which names the button to set.
  for (const char* id : {kInteract, kFlashlight}) {
    const BindingTable::Action* a = table.find(id);
    // A missing action leaves its button's inputs as they were, while an action with every slot
    // cleared passes three empty lists.
    if (!a) continue;
    std::vector<Key> keys;
    std::vector<GamepadButton> pad;
    std::vector<int> mouse;
    for (const Binding& b : a->bound) {
      if (b.kind == Binding::Kind::Key) keys.push_back(static_cast<Key>(b.code));
      if (b.kind == Binding::Kind::Pad) pad.push_back(static_cast<GamepadButton>(b.code));
      if (b.kind == Binding::Kind::Mouse) mouse.push_back(b.code);
    }
    input.set_button_inputs(input_button(id), std::move(keys), std::move(pad), std::move(mouse));
  }
}

std::string hint_line(const BindingTable& t, bool mouse_captured) {
  std::vector<std::string> keys;
  // Single-character names are run together, as in "WASD"; one longer name puts a slash between
  // all four, as in "Space/A/S/D".
  bool letters = true;
  for (const char* id : {kForward, kLeft, kBack, kRight}) {
    keys.push_back(first(t, id));
    letters = letters && keys.back().size() == 1;
  }
  std::string move;
  for (const std::string& k : keys) move += (move.empty() || letters ? "" : "/") + k;
  std::string line = move + " move   " + (mouse_captured ? "mouse look" : "drag look");
  const std::pair<const char*, const char*> shown[] = {{kInteract, "interact"}, {kPickUp, "pick up / use"},
                                                        {kDrop, "drop"},         {kCrouch, "crouch"},
                                                        {kHide, "hide"},         {kFlashlight, "flashlight"},
                                                        {kPause, "pause"}};
  for (const auto& [id, what] : shown) {
    const std::string k = first(t, id);
    // Unbound actions are left out of the line, so no label stands there without a key.
    if (k.empty()) continue;
    line += "   " + (k == "Escape" ? std::string("Esc") : k) + " " + what;
  }
  return line;
}

}  // namespace scenes::game_bindings
