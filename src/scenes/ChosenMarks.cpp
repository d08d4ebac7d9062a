/*
 * Walks the marks first, skipping a dead object or empty test and writing only changed states,
 * then the refreshes.
 */
#include "scenes/ChosenMarks.h"

namespace scenes {

void ChosenMarks::late_update() {
  for (const Mark& m : marks) {
    engine::GameObject* o = m.mark.get();
    if (!o || !m.chosen) continue;
    const bool on = m.chosen();
    if (o->active_self() != on) o->set_active(on);
  }
  for (const auto& refresh : refreshes)
    if (refresh) refresh();
}

}  // namespace scenes
