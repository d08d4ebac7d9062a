#pragma once
// Buttons of the ad test scene's menu: switch between its main-menu and selection panels (each
// carries a placement) and go to "GamePlay".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AdsTest_Vek : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> MainMenu;
  engine::Ref<engine::GameObject> Selection;

  void BtnMainMenu();
  void BtnSelection();
  void BtnGamePlay();
};
