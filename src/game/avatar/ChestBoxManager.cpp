/*
 * Reads the coin total, adds the chest's reward and writes the sum back when the state is left:
 * 200 becomes 700.
 */
#include "game/avatar/ChestBoxManager.h"

#include "state/Preferences.h"

namespace {
constexpr int kChestCoins = 500;
}

void ChestBoxManager::on_state_exit(engine::Animator& /*animator*/) {
  Preferences& prefs = Preferences::Instance();
  prefs.Coins(prefs.Coins() + kChestCoins);
}
