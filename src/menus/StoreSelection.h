#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Text;
}

// The menu's coin store: three coin packs, each paying its coins once its number of finished
// videos is reached ("1stPack", "2ndPack", "3rdPack" count them; a payout starts the count
// again from 0), and a video worth 50 coins. The labels follow the store every frame.
class StoreSelection : public engine::Behaviour {
 public:
  static constexpr int kRewardedCoins = 50;

  // ---- Scene settings
  std::vector<int> Videos{2, 5, 10};     // videos needed for pack 1, 2, 3
  std::vector<int> Coins{150, 500, 1200};  // coins paid by pack 1, 2, 3
  engine::Ref<engine::Text> pack1;
  engine::Ref<engine::Text> pack2;
  engine::Ref<engine::Text> pack3;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::GameObject> StorePanel;
  engine::Ref<engine::GameObject> MainMenu;

  // ---- Buttons
  void BackBtn();
  // Each asks the vendor's "rewardedVideo" placement and counts the video for its pack when it
  // finished; skipped, failed or unavailable videos count nothing.
  void FirstPackVideo();
  void SecondPackVideo();
  void ThirdPackVideo();
  // A video worth kRewardedCoins (RewardedCoinsSuccess when it finished).
  void BtnRewardedVideo();
  void SuccessFirstPackVideo();
  void SuccessSecondPackVideo();
  void SuccessThirdPackVideo();
  void RewardedCoinsSuccess();

  // ---- Engine hooks
  void start() override;
  void update() override;

 private:
  // Counts a finished video for pack `pack` (0..2).
  void CountPackVideo(int pack);
};
