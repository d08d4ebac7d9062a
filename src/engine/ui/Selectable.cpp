/*
 * Derives one state from the interactable, pressed, selected and hovered flags, and from that
 * state the tint. Nothing is cached, so a changed flag or colour shows at the next call.
 */
#include "engine/ui/Selectable.h"

namespace engine {

Selectable::State Selectable::state() const {
  // The order of these tests is the priority: a disabled selectable reports Disabled even while
  // pressed or focused.
  if (!interactable) return State::Disabled;
  if (pressed()) return State::Pressed;
  if (selected_) return State::Selected;
  if (hovered()) return State::Highlighted;
  return State::Normal;
}

Vec4 Selectable::tint() const {
  switch (state()) {
    case State::Normal: return colors.normal;
    case State::Highlighted: return colors.highlighted;
    case State::Selected: return colors.selected;
    case State::Pressed: return colors.pressed;
    case State::Disabled: return colors.disabled;
  }
  return colors.normal;
}

Graphic* Selectable::tinted_graphic() const {
  if (Graphic* g = target_graphic.get()) return g;
  return get_component<Graphic>();
}

}  // namespace engine
