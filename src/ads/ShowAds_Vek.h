#pragma once
// Button operations of the ad test screen: every ad of the three networks on demand.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ShowAds_Vek : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> simple;    // panel shown with the vendor's plain video
  engine::Ref<engine::GameObject> rewarded;  // panel of the rewarded buttons

  void AdMobBanner();
  void AdMobInterstitial();
  void HideAdMobBanner();
  void DestroyAdMobBanner();
  void ShowAppLovin();
  void ShowAppLovinRewarded();
  void ShowAppLovinBanner();
  void HideAppLovinBanner();
  void ShowVendor();
  void ShowVendorRewardedAd();
  void ShowRewardedAd();
  void ShowVungle();
  void VungleRewarded();
  void EnableRewarded();
  void EnableSimple();

 private:
  void HidePanels();
};
