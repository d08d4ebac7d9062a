/*
 * Polls a condition each frame and passes its answer on to the NavService only when it differs
 * from the last one sent, start forcing the first.
 */
#include "engine/nav/NavAreaGate.h"

#include "engine/core/World.h"
#include "engine/nav/NavService.h"

namespace engine {

void NavAreaGate::start() { apply(true); }

void NavAreaGate::update() { apply(false); }

void NavAreaGate::apply(bool force) {
  if (done_ || !is_open) return;
  const bool open = is_open();
  if (!force && known_ && open == last_) return;
  known_ = true;
  last_ = open;
  world().service<NavService>().set_area_open(area, open);
  if (open && stays_open) done_ = true;
}

}  // namespace engine
