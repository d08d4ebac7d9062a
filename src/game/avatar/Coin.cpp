/*
 * Turns the coin each frame by its speed times the frame time, and pays its value on the first
 * touch by a player-tagged object.
 */
#include "game/avatar/Coin.h"

#include "engine/physics/Collider.h"
#include "state/Preferences.h"

void Coin::update() { transform().rotate(engine::Vec3(coinSpeed * engine::Time::dt(), 0.0f, 0.0f)); }

void Coin::on_trigger_enter(engine::Collider& other) {
  if (collected_ || !other.game_object().compare_tag("Player")) return;
  collected_ = true;
  Preferences& prefs = Preferences::Instance();
  prefs.Coins(prefs.Coins() + kValue);
  game_object().set_active(false);
}
