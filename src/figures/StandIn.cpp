#include "figures/StandIn.h"

#include "engine/core/Transform.h"

namespace figures {

void StandIn::late_update() {
  if (appeared_) return;
  bool gone;
  if (engine::GameObject* w = watched.get()) {
    if (w->active_in_hierarchy()) {
      seen_active_ = true;
      return;
    }
    // Switched off itself, not hidden with its surroundings (a prop set that is not shown).
    engine::Transform* up = w->transform().parent();
    gone = !w->active_self() && (!up || up->game_object().active_in_hierarchy());
  } else {
    gone = seen_active_;  // destroyed after it was seen
  }
  if (!gone) return;
  appeared_ = true;
  if (shown) shown->set_active(true);
}

}  // namespace figures
