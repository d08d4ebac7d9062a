#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Text;
}

// The video store: a panel that stops game time while it is open (so it also works over the
// game as a pause) with four video offers. Each offer counts its finished videos in
// "GetWatchVideo1".."GetWatchVideo4"; when the count reaches the offer's number the coins are
// paid and the count starts again from 0. Offers 1..3 pay 1000, 2500 and 4000 coins, offer 4
// pays reward[3].
//
// Every counter write is flushed at once: a video the player watched is never lost to a killed
// app, and a paid offer never keeps a count that would stop it paying again.
class WatchVideoStore : public engine::Behaviour {
 public:
  static constexpr int kOffers = 4;
  static constexpr int kOfferCoins[3] = {1000, 2500, 4000};
  static constexpr int kWatch0Coins = 50;
  static constexpr float kErrorSeconds = 1.0f;

  // ---- Scene settings
  std::vector<int> numberOfvideo{3, 5, 8, 12};         // videos needed for offer 1..4
  std::vector<int> reward{0, 0, 0, 6000};              // entry 3: coins paid by offer 4
  std::vector<engine::Ref<engine::Text>> watchvideoCount;      // counter of offer 1..4
  std::vector<engine::Ref<engine::Text>> TotalWatchVideoText;  // videos needed for offer 1..3
  engine::Ref<engine::Text> money;
  engine::Ref<engine::GameObject> videoStore;
  engine::Ref<engine::GameObject> erroPanel;

  // ---- Buttons
  // "BtnWatchVideoPannel" opens the store (time scale 0), "btnCancel" closes it (time scale 1),
  // "watc0".."watc4" ask for a video when the network is reachable (else the error panel for
  // kErrorSeconds of game time), "btnErrorOk" hides the error panel. Other names do nothing.
  void BtnClick(const std::string& name);
  // A video whose finish goes to Data::RewardedAdWatched.
  void ShowRewardedAd();
  // A video for offer 1..4: the vendor's "rewardedVideo" placement (the offer counts it when it
  // finished), else AppLovin's rewarded interstitial (which moves no offer), else nothing.
  void ShowRewardedAd1();
  void ShowRewardedAd2();
  void ShowRewardedAd3();
  void ShowRewardedAd4();
  void Watch1Success();
  void Watch2Success();
  void Watch3Success();
  void Watch4Success();
  void Watch0Success();

  // ---- Engine hooks
  void start() override;
  void update() override;
  // The error panel's wait stops with the store, so the panel goes with it.
  void on_disable() override;

  // The stored count of offer 1..4 (0 for other numbers).
  static int OfferCount(int offer);

 private:
  static void SetOfferCount(int offer, int value);
  void CountOfferVideo(int offer);
  void RequestOffer(int offer);
  engine::Routine HideErrorLater();
};
