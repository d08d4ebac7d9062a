/*
 * Runs one respawn wait as a routine. The character is read after the wait, not at the hit, so a
 * choice changed in between decides which villain is shown.
 */
#include "game/villain/InjectionRespawn.h"

#include <string>

#include "state/Preferences.h"

void InjectionRespawn::start() { start_routine(Wait(seconds)); }

engine::Routine InjectionRespawn::Wait(float seconds) {
  co_await engine::wait_seconds(seconds);
  const int character = Preferences::Instance().Itemselected();
  if (character >= 0 && character < static_cast<int>(villains.size())) {
    if (engine::GameObject* villain = villains[character].get()) villain->set_active(true);
  } else {
    engine::log_error("Injection: character index " + std::to_string(character) + " has no villain; nobody comes back");
  }
  engine::destroy(game_object());
}
