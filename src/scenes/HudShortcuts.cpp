#include "scenes/HudShortcuts.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace scenes {

void HudShortcuts::update() {
  pulled_.resize(bindings.size(), false);
  for (size_t i = 0; i < bindings.size(); ++i) {
    const Binding& b = bindings[i];
    bool down = b.action.empty() ? engine::Input::get_key_down(b.key) : table.down(b.action);
    if (b.trigger >= 0 && b.trigger < engine::kGamepadAxisCount) {
      const bool pulled = engine::Input::get_gamepad_axis(static_cast<engine::GamepadAxis>(b.trigger)) > 0.5f;
      down = down || (pulled && !pulled_[i]);
      pulled_[i] = pulled;
    }
    bool pressed = down || (i == 0 && back_key_too && engine::Input::back_pressed());
    if (!pressed) continue;
    for (const auto& button : b.buttons)
      if (engine::Button* target = button.get(); target && target->click()) break;
  }

  emulating_.resize(emulated.size(), false);
  for (size_t i = 0; i < emulated.size(); ++i) {
    const Emulated& e = emulated[i];
    // Held by any of the action's bindings but the emulated key itself (that one is seen as
    // it is). Written only on a change, so that other sources of the same virtual key (a touch
    // zone) are not overwritten every frame.
    engine::BindingTable own;
    if (const engine::BindingTable::Action* a = table.find(e.action)) {
      engine::Binding others[engine::BindingTable::kSlots];
      for (int s = 0; s < engine::BindingTable::kSlots; ++s)
        if (a->bound[s] != engine::Binding::key(e.key)) others[s] = a->bound[s];
      own.add(e.action, a->label, others[0], others[1], others[2]);
    }
    const bool held = own.held(e.action);
    if (held == emulating_[i]) continue;
    emulating_[i] = held;
    engine::Input::set_virtual_key(e.key, held);
  }
}

void HudShortcuts::on_disable() {
  for (size_t i = 0; i < emulating_.size() && i < emulated.size(); ++i)
    if (emulating_[i]) engine::Input::set_virtual_key(emulated[i].key, false);
  emulating_.assign(emulating_.size(), false);
}

}  // namespace scenes
