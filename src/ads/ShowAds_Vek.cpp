/*
 * Maps each button to one call on AdMob_Zentor, the Ads service or RewardedVideo. Full-screen ads
 * are shown only when their network reports one ready; otherwise the press shows no ad. Several
 * operations hide both panels first, so a panel that is visible afterwards was switched on by that
 * press or a later one.
 */
#include "ads/ShowAds_Vek.h"

#include "ads/AdMob_Zentor.h"
#include "ads/RewardedVideo.h"
#include "engine/kits/Ads.h"

using engine::AdNetworkId;

void ShowAds_Vek::HidePanels() {
  // Either panel may be unset or already destroyed, so each Ref is tested before use.
  if (simple) simple->set_active(false);
  if (rewarded) rewarded->set_active(false);
}

void ShowAds_Vek::AdMobBanner() { AdMob_Zentor::RequestBanner(); }

void ShowAds_Vek::AdMobInterstitial() {
  if (AdMob_Zentor::IsInterstitialReady()) AdMob_Zentor::ShowInterstitial();
}

void ShowAds_Vek::HideAdMobBanner() { AdMob_Zentor::HideBanner(); }
void ShowAds_Vek::DestroyAdMobBanner() { AdMob_Zentor::DestroyBanner(); }

void ShowAds_Vek::ShowAppLovin() {
  engine::Ads& ads = engine::Ads::get();
  if (ads.interstitial_ready(AdNetworkId::AppLovin)) ads.show_interstitial(AdNetworkId::AppLovin);
}

void ShowAds_Vek::ShowAppLovinRewarded() {
  HidePanels();
  engine::Ads& ads = engine::Ads::get();
  if (ads.rewarded_interstitial_ready(AdNetworkId::AppLovin)) ads.show_rewarded_interstitial(AdNetworkId::AppLovin);
}

void ShowAds_Vek::ShowAppLovinBanner() { engine::Ads::get().show_banner(AdNetworkId::AppLovin, engine::AdPosition::Bottom); }
void ShowAds_Vek::HideAppLovinBanner() { engine::Ads::get().hide_banner(AdNetworkId::AppLovin); }

void ShowAds_Vek::ShowVendor() {
  HidePanels();
  engine::Ads& ads = engine::Ads::get();
  if (ads.rewarded_video_ready(AdNetworkId::Vendor, engine::kVendorDefaultPlacement)) {
    // Both panels were hidden above, so this one appears only when a video is ready. The null
    // callback means the result is neither logged nor rewarded.
    if (simple) simple->set_active(true);
    ads.show_rewarded_video(AdNetworkId::Vendor, engine::kVendorDefaultPlacement, nullptr);
  }
}

void ShowAds_Vek::ShowVendorRewardedAd() {
  HidePanels();
  engine::Ads& ads = engine::Ads::get();
  // LogResult is static and needs no owner, so it can be the callback itself; a finished video
  // writes its line and grants nothing.
  if (ads.rewarded_video_ready(AdNetworkId::Vendor, RewardedVideo::kPlacement))
    ads.show_rewarded_video(AdNetworkId::Vendor, RewardedVideo::kPlacement, RewardedVideo::LogResult);
}

void ShowAds_Vek::ShowRewardedAd() {
  // With no onFinished a finished video is only logged. The panels stay as they are.
  RewardedVideo::Request(*this, nullptr, {.fallbackToRewardedInterstitial = true});
}

void ShowAds_Vek::ShowVungle() { HidePanels(); }
void ShowAds_Vek::VungleRewarded() { HidePanels(); }

void ShowAds_Vek::EnableRewarded() {
  if (rewarded) rewarded->set_active(true);
}

void ShowAds_Vek::EnableSimple() {
  if (simple) simple->set_active(true);
}
