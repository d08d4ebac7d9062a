#pragma once
// Buttons of the ad test scene's play screen: show its pause, game-over or success panel (each
// carries a placement) in place of the in-game panel, go back, or go to the menu scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GamePlayTest_Vek : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> InGame;
  engine::Ref<engine::GameObject> Pause;
  engine::Ref<engine::GameObject> GameOver;
  engine::Ref<engine::GameObject> Success;

  void btnPause();
  void btnGameOver();
  void btnGameSuccess();
  void btnBack();
  void btnBackMainMenu();

 private:
  void ShowOnly(const engine::Ref<engine::GameObject>& panel);
  void HideThree();
};
