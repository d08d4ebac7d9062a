#pragma once
// The AdMob adapter: one banner and one interstitial for the whole app (all state static; its
// object survives scene loads).
//
// Start: the SDK is initialised with appId when it is set; the banner is requested when
// AdsIds_Zentor::BannerView is on; an interstitial is requested. Until then every call answers
// "not ready" and does nothing.
//
// - IsInterstitialReady(): true when the interstitial has loaded; otherwise a new one is
//   requested and the answer is false.
// - ShowInterstitial(): shows it and requests the next one at once.
// - A request replaces the banner or interstitial held. The replaced banner is destroyed at
//   once; the replaced interstitial too, unless it is on screen: then once its closed handler
//   has run.
// - Every SDK event writes its line to the log (the banner's loaded event writes two).
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsIds_Zentor.h"
#include "engine/core/Component.h"
#include "engine/kits/AdObjects.h"

class AdMob_Zentor : public engine::Behaviour {
 public:
  // From AdsIds_Zentor.
  static std::string bannerID;
  static std::string interstitialID;
  static std::string appId;
  static BannerSize bannerSize;
  static BannerPosition bannerPosition;
  // The test device named in every ad request (a setting; empty: none).
  static std::string testDeviceId;

  // Mapped at start.
  static engine::AdSize adSize;
  static engine::AdPosition adPosition;

  static std::unique_ptr<engine::AdBanner> bannerView;
  static std::unique_ptr<engine::AdInterstitial> interstitial;

  static bool Started() { return started_; }

  void start() override;

  static void RequestBanner();
  static void HideBanner();
  static void DestroyBanner();
  static bool IsInterstitialReady();
  static void ShowInterstitial();

  // Banner handlers.
  static void HandleAdLoaded();
  static void HandleAdFailedToLoad(const std::string& message);
  static void HandleAdOpened();
  static void HandleAdClosed();
  static void HandleAdLeftApplication();
  // Interstitial handlers.
  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const std::string& message);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();

  // Replaced interstitials still on screen (destroyed after their closed handler).
  static size_t RetiredInterstitials() { return retired_.size(); }
  static void ResetStatics();

 private:
  static void RequestInterstitial();
  static engine::AdRequest createAdRequest();

  static bool started_;
  static std::vector<std::unique_ptr<engine::AdInterstitial>> retired_;
};
