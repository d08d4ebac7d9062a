/*
 * Finds the stick and touch zones below its object and passes show and enable requests on to them.
 * Each call searches the descendants again, so nothing is cached that could go stale when children
 * are added or removed. Enabling and disabling also maintain the shared `current_`.
 */
#include "engine/kits/TouchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/kits/TouchStick.h"
#include "engine/kits/TouchZone.h"

namespace engine {

Ref<TouchControls> TouchControls::current_;

struct TouchControlsStatics {
  static void reset() { TouchControls::current_.reset(); }
};
HE_STATICS_RESET({ TouchControlsStatics::reset(); });

TouchZone* TouchControls::zone(int index) const {
  for (TouchZone* z : game_object().get_components_in_children<TouchZone>(true))
    if (z->index == index) return z;
  return nullptr;
}

int TouchControls::zone_count() const {
  // Counts zones that share an index separately, so this is not a bound for valid indices.
  return static_cast<int>(game_object().get_components_in_children<TouchZone>(true).size());
}

TouchStick* TouchControls::stick() const { return game_object().get_component_in_children<TouchStick>(true); }

bool TouchControls::show_zone(int index, bool shown) {
  TouchZone* z = zone(index);
  if (z) z->set_shown(shown);
  return z != nullptr;
}

bool TouchControls::enable_zone(int index, bool enabled) {
  TouchZone* z = zone(index);
  if (z) z->set_enabled(enabled);
  return z != nullptr;
}

void TouchControls::show_stick(bool shown) {
  if (TouchStick* s = stick()) s->set_shown(shown);
}

void TouchControls::on_enable() { current_.reset(this); }

void TouchControls::on_disable() {
  // If B was enabled after A, disabling A must leave B as the current one.
  if (current_.get() == this) current_.reset();
}

}  // namespace engine
