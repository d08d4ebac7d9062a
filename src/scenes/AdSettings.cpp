/*
 * Holds the one AdSettings of the process and hands it out by reference, so a write is seen by
 * later readers.
 */
#include "scenes/AdSettings.h"

#include "engine/core/Statics.h"
#include "engine/kits/AdsDesktopNetwork.h"

namespace scenes {

namespace {
AdSettings g_settings;
HE_STATICS_RESET({ g_settings = AdSettings{}; });
}  // namespace

AdSettings& ad_settings() { return g_settings; }

// Call it before add_ad_bootstrap, which copies these values into its components.
void use_demo_ads() {
  AdSettings& s = g_settings;
  s.adAppId = "demo-admob-app";
  s.adMobBanner = "demo-admob-banner";
  s.adMobInterstitial = "demo-admob-interstitial";
  s.applovinSdkKey = "demo-applovin-key";
  s.vendorAdsId = "demo-vendor-game";
  s.pingTarget = "127.0.0.1";
  engine::DesktopAdsNetwork::fill = true;
}

}  // namespace scenes
