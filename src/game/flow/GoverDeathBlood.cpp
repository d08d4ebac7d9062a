/*
 * Turns the overlay on and queues a delayed call with its own reference, checked again before
 * hiding it.
 */
#include "game/flow/GoverDeathBlood.h"

void GoverDeathBlood::CallDeathBlood() {
  engine::GameObject* blood = DeathBlood.get();
  if (!blood) {
    engine::log_error("GoverDeathBlood: DeathBlood is not set");
    return;
  }
  blood->set_active(true);
  invoke(
      [overlay = DeathBlood] {
        if (engine::GameObject* o = overlay.get()) o->set_active(false);
      },
      kShowSeconds);
}
