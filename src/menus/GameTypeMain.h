#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// The mode screen: free mode (behind a video until it was watched) or challenge mode, three
// difficulties that set the number of days, and continue buttons toward the tips and loading
// panels. It writes only saved state and switches panels.
class GameTypeMain : public engine::Behaviour {
 public:
  // ---- Scene settings
  engine::Ref<engine::GameObject> LeveSelectionPanel;
  engine::Ref<engine::GameObject> GameTypePanel;
  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::GameObject> MainMenu;
  engine::Ref<engine::GameObject> tipsPanel;
  std::vector<engine::Ref<engine::GameObject>> DiscPanel;  // 0 hard, 1 normal, 2 easy [Limit: >= 3]
  engine::Ref<engine::GameObject> btnFreeModeVideo;
  engine::Ref<engine::GameObject> btnFreeMode;
  std::string FreeModeScene = "GamePlay";

  // ---- Buttons
  void BtnBack();
  void BtnFreeMode();
  void BtnChallengeMode();
  // Asks the vendor's "rewardedVideo" placement; FreeModeVideoSuccess when it finished.
  void BtnFreeModeVideo();
  void FreeModeVideoSuccess();
  void BtnHard();
  void BtnNormal();
  void BtnEasy();
  void Btn_Conti_Mode();
  void Btn_Conti_Tips();

  void start() override;

 private:
  // Shows DiscPanel[index] and hides the other description panels.
  void ShowDescription(size_t index);
};
