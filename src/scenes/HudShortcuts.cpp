/*
 * Polls every binding on each update and clicks its buttons in turn until one accepts; bindings
 * are independent, so two keys pressed together both act.
 */
#include "scenes/HudShortcuts.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace scenes {

void HudShortcuts::update() {
  for (size_t i = 0; i < bindings.size(); ++i) {
    const Binding& b = bindings[i];
    bool pressed = engine::Input::get_key_down(b.key) || (i == 0 && back_key_too && engine::Input::back_pressed());
    if (!pressed) continue;
    for (const auto& button : b.buttons)
      if (engine::Button* target = button.get(); target && target->click()) break;
  }
}

}  // namespace scenes
