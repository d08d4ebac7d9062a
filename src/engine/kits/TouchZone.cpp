#include "engine/kits/TouchZone.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

void TouchZone::set_shown(bool shown) {
  shown_ = shown;
  for (Graphic* g : game_object().get_components_in_children<Graphic>(true)) g->set_enabled(shown);
}

// Graphics added by the builder after set_shown(false) are hidden too.
void TouchZone::start() {
  if (!shown_) set_shown(false);
}

void TouchZone::on_disable() { set_held(false); }

void TouchZone::on_pointer_down(const PointerEvent& e) { set_held(true); }

void TouchZone::on_pointer_up(const PointerEvent& e, bool over) {
  if (!pressed()) set_held(false);  // another finger may still hold it
}

void TouchZone::on_pointer_cancel() {
  if (!pressed()) set_held(false);
}

void TouchZone::set_held(bool held) {
  if (held == holding_) return;
  holding_ = held;
  Input::set_virtual_key(key, held);
  if (!button.empty()) Input::set_virtual_button(button, held);
}

}  // namespace engine
