/*
 * Holds an on/off value and mirrors it in the enabled flag of an optional graphic. Clicks and
 * submits go through set_is_on, which updates the graphic before listeners run and stays silent
 * when nothing changes.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::awake() { show(); }

void Toggle::set_is_on(bool on) {
  if (on == is_on_) return;
  set_is_on_without_notify(on);
  on_value_changed.invoke(on);
}

void Toggle::set_is_on_without_notify(bool on) {
  is_on_ = on;
  show();
}

void Toggle::on_pointer_up(const PointerEvent& e, bool over) {
  if (over && interactable && is_active_and_enabled()) set_is_on(!is_on_);
}

bool Toggle::on_submit() {
  if (!navigable()) return false;
  set_is_on(!is_on_);
  return true;
}

void Toggle::show() {
  if (Graphic* g = graphic.get()) g->set_enabled(is_on_);
}

}  // namespace engine
