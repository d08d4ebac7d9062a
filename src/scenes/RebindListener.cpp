/*
 * Waits for one input and stores it as the new binding of an action. listen() records the action
 * and slot, update() polls each frame until something fits or the player cancels, and stop() ends
 * both cases. While it listens, the focus group's cancel button is held here and has to be given
 * back.
 */
#include "scenes/RebindListener.h"

#include "engine/input/Input.h"
#include "scenes/GameBindings.h"

namespace scenes {

using namespace engine;

namespace {

std::string label_of(const BindingTable& t, const std::string& id) {
  const BindingTable::Action* a = t.find(id);
  return a ? a->label : id;
}

// What went down this frame that fits the slot; empty when nothing did.
Binding pressed_for(int slot) {
  // Inputs are tried in a fixed order, keys before mouse buttons, so the first match wins when
  // several go down in one frame. A pad slot ignores keyboard and mouse.
  if (slot == BindingTable::kPadSlot) {
    for (int b = 0; b < kGamepadButtonCount; ++b)
      if (Input::get_gamepad_button_down(static_cast<GamepadButton>(b))) return Binding::pad(static_cast<GamepadButton>(b));
    return {};
  }
  for (int k = 0; k < kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    if (key == Key::Escape || key == Key::Back) continue;  // they cancel
    if (Input::get_key_down(key)) return Binding::key(key);
  }
  for (int m = 0; m < 3; ++m)
    if (Input::get_mouse_button_down(m)) return Binding::mouse(m);
  return {};
}

}  // namespace

void RebindListener::say(const std::string& text) {
  if (Text* t = status.get()) t->text = text;
}

// Harmless when idle: the cancel button is put back only if one was held.
void RebindListener::stop() {
  slot_ = -1;
  if (NavigationGroup* g = group.get(); g && held_cancel_) g->cancel_button = held_cancel_;
  held_cancel_.reset();
}

// Closing the page while listening must still return the cancel button to the group.
void RebindListener::on_disable() { stop(); }

void RebindListener::listen(const std::string& action, int slot) {
  if (listening()) return;
  const BindingTable table = game_bindings::saved();
  // An unknown action or a bad slot is refused before any state or the group is touched.
  if (!table.find(action) || slot < 0 || slot >= BindingTable::kSlots) return;
  action_ = action;
  slot_ = slot;
  armed_ = false;
  if (NavigationGroup* g = group.get()) {
    held_cancel_ = g->cancel_button;
    g->cancel_button.reset();
  }
  say(std::string(slot == BindingTable::kPadSlot ? "Press a pad button for " : "Press a key or mouse button for ") +
      label_of(table, action) + "  (Esc cancels)");
}

void RebindListener::reset_to_defaults() {
  stop();
  game_bindings::save(game_bindings::defaults());
  say("Every control is back to its default.");
  if (on_changed) on_changed();
}

void RebindListener::update() {
  if (!listening()) return;
  if (!armed_) {
    armed_ = true;
    return;
  }
  // The press is consumed because stop() restores the group's cancel button within this same
  // frame.
  if (Input::back_pressed()) {
    Input::consume_back();  // the page stays open
    stop();
    say("Nothing changed.");
    return;
  }
  const Binding b = pressed_for(slot_);
  if (b.empty()) return;
  BindingTable table = game_bindings::saved();
  const auto swap = table.rebind(action_, slot_, b);
  game_bindings::save(table);
  const std::string name = label_of(table, action_);
  // A swap within the same action, between two of its own slots, gets the plain message.
  if (swap && swap->other_id != action_) {
    const std::string other = label_of(table, swap->other_id);
    say(b.display_name() + " was " + other + "'s: " + name + " has it now, and " + other + " has " +
        (swap->gave.empty() ? std::string("nothing (bind it again)") : swap->gave.display_name()) + ".");
  } else {
    say(name + ": " + b.display_name());
  }
  // Listening ends before the callback runs, so the callback sees an idle listener and may call
  // listen() again.
  stop();
  if (on_changed) on_changed();
}

}  // namespace scenes
