#pragma once
// The ad configuration: the ids set in the scene, handed to the adapters when this component
// is created (before they start), the shared placement counters and the ad order.
//
// At creation: with a reachable network the ad order ("AdPriority0".."AdPriority3") and
// "BannerView" come from remote settings (their defaults when absent); without one the
// defaults are written. Then the banner layout and ids go to AdMob_Zentor, the vendor's SDK is
// started with vendorAdsId (test mode off), and the SDK key goes to Lovin_Vek.
#include <string>

#include "engine/core/Component.h"

// Where the AdMob banner sits and how big it is (the SDK's names).
enum class BannerPosition { Bottom = 0, Top = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
enum class BannerSize { Banner = 0, SmartBanner = 1, MediumRectangle = 2, IABBanner = 3, Leaderboard = 4 };

class AdsIds_Zentor : public engine::Behaviour {
 public:
  static constexpr const char* kAdPriorityKeys[4] = {"AdPriority0", "AdPriority1", "AdPriority2", "AdPriority3"};
  static constexpr const char* kBannerViewKey = "BannerView";

  // Scene settings. Empty ids never fill.
  BannerPosition bannerPosition = BannerPosition::Top;
  BannerSize bannerSize = BannerSize::Banner;
  std::string adAppId;
  std::string adMobBanner;
  std::string adMobInterstitial;
  std::string applovinSdkKey;
  std::string vendorAdsId;

  // For the run of the app (not saved).
  static bool BannerView;  // the AdMob banner is requested at start
  static int adsCount;     // gates the main-menu placement
  static int AdPriority0, AdPriority1, AdPriority2, AdPriority3;  // the ad order (network codes)

  void awake() override;
};
