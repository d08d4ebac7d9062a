/*
 * Swaps the in-game panel with one of three result panels; unset references are skipped.
 */
#include "ads/GamePlayTest_Vek.h"

#include "engine/core/World.h"

void GamePlayTest_Vek::HideThree() {
  for (const auto* p : {&Pause, &GameOver, &Success})
    if (*p) (*p)->set_active(false);
}

// Does not hide the other two result panels, so it relies on btnBack() having cleared them before
// another is opened.
void GamePlayTest_Vek::ShowOnly(const engine::Ref<engine::GameObject>& panel) {
  if (panel) panel->set_active(true);
  if (InGame) InGame->set_active(false);
}

void GamePlayTest_Vek::btnPause() { ShowOnly(Pause); }
void GamePlayTest_Vek::btnGameOver() { ShowOnly(GameOver); }
void GamePlayTest_Vek::btnGameSuccess() { ShowOnly(Success); }

void GamePlayTest_Vek::btnBack() {
  HideThree();
  if (InGame) InGame->set_active(true);
}

void GamePlayTest_Vek::btnBackMainMenu() {
  HideThree();
  world().load_scene(1);
}
