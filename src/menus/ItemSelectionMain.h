#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/kits/AdsNetwork.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

// The character screen: the villain characters one at a time, whether the shown one is open,
// its price if not, buying it with coins, opening characters 1..4 for this visit of the menu by
// a video, and choosing the character the game scene uses ("itemselected").
//
// A character is open when "unlockedItems" lists it (bought, saved) or when its video was
// watched during this visit (checkplayerunlockbyvideo). Buying checks the price against the
// coins and deducts nothing.
class ItemSelectionMain : public engine::Behaviour {
 public:
  static constexpr float kNoMoneySeconds = 1.0f;
  static constexpr int kVideoCharacters = 4;  // characters 1..4 have a video button

  // The panel that started last; empty once it is gone.
  static engine::Ref<ItemSelectionMain> Instance;

  // ---- Scene settings
  std::vector<engine::Ref<engine::GameObject>> ItemsList;  // display object of character k
  std::vector<float> PricesList;                           // price of character k, in coins
  engine::Ref<engine::GameObject> MainMenu;
  engine::Ref<engine::GameObject> Itemselection;  // this panel
  engine::Ref<engine::GameObject> btnUnloack;
  engine::Ref<engine::GameObject> btnPlay;
  engine::Ref<engine::GameObject> priceImg;
  engine::Ref<engine::GameObject> noMoney;
  engine::Ref<engine::GameObject> LockImage;
  std::vector<engine::Ref<engine::GameObject>> WatchVideoButtons;  // position k: character k + 1
  engine::Ref<engine::Text> TotalCoins;
  engine::Ref<engine::Text> Price;
  int RewardedCoins = 100;
  engine::ClipRef BtnClickClip;
  engine::Ref<engine::Text> SelectedText;
  std::vector<std::string> playername;
  engine::ClipRef buttonClicksound;
  // Entry k: character k opened by video during this visit of the menu scene.
  std::vector<bool> checkplayerunlockbyvideo = std::vector<bool>(5, false);

  // ---- Buttons
  void btnNext();
  void btnPrev();
  // Saves `playernum` as the chosen character (open or not) and shows its state.
  void BtnSelectPlayerClick(int playernum);
  // Buys the shown character when the coins reach its price; else the no-money notice for
  // kNoMoneySeconds. Nothing is deducted.
  void BtnUnLock();
  // Asks for a video that opens character `btnnum` (1..4) for this visit: the vendor's
  // "rewardedVideo" placement, else AppLovin's rewarded interstitial (whose reward comes back
  // through its event listener to Data::RewardedAdWatched), else nothing.
  void BtnRewardedVideo(int btnnum);
  // The result of a character video: its log line; Finished reaches Data::RewardedAdWatched.
  void HandleShowResult(engine::AdShowResult result);
  void UnlockPlayerByVideo(int playernum);
  // Coins += RewardedCoins (the coins label follows).
  void RewardedCoinsSuccess();
  void Btnplay();
  void BtnMianMenu();
  // The click: BtnClickClip from the start on the panel's own speaker.
  void PlaySound();

  // ---- Engine hooks
  void start() override;
  // TotalCoins shows the current total each time the panel is shown (coins change elsewhere).
  void on_enable() override;
  // The notice's wait stops with the panel, so the notice goes with it.
  void on_disable() override;

  // The character whose state is shown (`i`).
  int Shown() const { return i; }
  int CharacterCount() const { return static_cast<int>(ItemsList.size()); }

 private:
  engine::Routine HideNoMoneyLater();
  void showNewItem(int k);
  void RefreshList();
  void ShowOpen();
  void UIClick();
  void ShowCoins();

  int i = 0;
  std::string UnlockItems;
  std::vector<std::string> UnlockedItemsList;
  engine::Ref<engine::AudioSource> srcBtnClick;
};
