#include "scenes/HudShortcuts.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace scenes {

void HudShortcuts::update() {
  for (size_t i = 0; i < bindings.size(); ++i) {
    const Binding& b = bindings[i];
    const bool down = b.action.empty() ? engine::Input::get_key_down(b.key) : table.down(b.action);
    bool pressed = down || (i == 0 && back_key_too && engine::Input::back_pressed());
    if (!pressed) continue;
    for (const auto& button : b.buttons)
      if (engine::Button* target = button.get(); target && target->click()) break;
  }

  emulating_.resize(emulated.size(), false);
  for (size_t i = 0; i < emulated.size(); ++i) {
    const Emulated& e = emulated[i];
    const engine::BindingTable::Action* a = table.find(e.action);
    const bool own_key = a && std::any_of(std::begin(a->bound), std::end(a->bound), [&](const auto& b) {
      return b == engine::Binding::key(e.key);
    });
    // Written only on a change, so that other sources of the same virtual key (a touch zone)
    // are not overwritten every frame.
    const bool held = !own_key && table.held(e.action);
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
