#pragma once
// The AppLovin adapter. At start its object survives scene loads, the SDK starts with sdkKey,
// a rewarded interstitial starts loading, this object becomes the receiver of the SDK's event
// texts and an interstitial is preloaded.
//
// Events (onAppLovinEventReceived):
// - without a reachable network only "HIDDENINTER" and "VIDEOSTOPPED" act (the volume comes
//   back); every other event is ignored, the reward included;
// - in the menu scene (build index MenuSceneName) the load retry counter goes back to 0;
// - a text containing "REWARDAPPROVEDINFO" stores "rewarded ad is called" under "a", sets the
//   volume to 1, grants the pending video reward (RewardedAdWatched) and loads the next
//   rewarded interstitial; "|amount|currency" after the tag is not needed;
// - "DISPLAYEDINTER" / "VIDEOBEGAN": preload the next interstitial, volume 0;
// - "HIDDENINTER" / "VIDEOSTOPPED": volume 1;
// - "LOADFAILED": load the rewarded interstitial again, at most 100 times in a row.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/kits/Ads.h"

class Lovin_Vek : public engine::Behaviour, public engine::AdEventReceiver {
 public:
  static constexpr int kMaxRetries = 100;
  static constexpr const char* kRewardText = "rewarded ad is called";

  static std::string sdkKey;  // from AdsIds_Zentor
  // Grants the pending video reward (the menus' Data.RewardedAdWatched; set by the scenes).
  static std::function<void()> RewardedAdWatched;

  int MenuSceneName = 1;  // build index of the menu scene

  void start() override;
  void onAppLovinEventReceived(const std::string& ev);
  void on_ad_event(engine::AdNetworkId from, const std::string& ev) override;

  int RetryCount() const { return count; }

 private:
  int count = 0;
};
