/*
 * Runs the click listeners behind one gate shared by pointer, submit and code.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
  if (!is_active_and_enabled() || !interactable) return false;
  on_click.invoke();
  return true;
}

void Button::on_pointer_up(const PointerEvent& e, bool over) {
  if (over) click();
}

}  // namespace engine
