/*
 * Shows the home object, then calls the game manager's FogActivator, skipping whichever is
 * missing.
 */
#include "scenes/PlayStart.h"

#include "game/flow/GameManager.h"

namespace scenes {

void PlayStart::start() {
  if (engine::GameObject* home = evilHome.get()) home->set_active(true);
  if (GameManager* gm = GameManager::Instance.get()) gm->FogActivator();
}

}  // namespace scenes
