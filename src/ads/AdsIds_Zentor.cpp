/*
 * Fills the static ad settings from remote values or defaults, then copies the scene's ids and
 * layout into the static members of the adapters. This has to happen in awake(), because
 * AdMob_Zentor::start() reads BannerView, the ids and the layout once.
 */
#include "ads/AdsIds_Zentor.h"

#include "ads/AdMob_Zentor.h"
#include "ads/Lovin_Vek.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/kits/Ads.h"
#include "engine/platform/Network.h"
#include "engine/platform/RemoteSettings.h"

bool AdsIds_Zentor::BannerView = true;
int AdsIds_Zentor::adsCount = 0;
int AdsIds_Zentor::AdPriority0 = 0;
int AdsIds_Zentor::AdPriority1 = 1;
int AdsIds_Zentor::AdPriority2 = 2;
int AdsIds_Zentor::AdPriority3 = 3;

HE_STATICS_RESET({
  AdsIds_Zentor::BannerView = true;
  AdsIds_Zentor::adsCount = 0;
  AdsIds_Zentor::AdPriority0 = 0;
  AdsIds_Zentor::AdPriority1 = 1;
  AdsIds_Zentor::AdPriority2 = 2;
  AdsIds_Zentor::AdPriority3 = 3;
});

void AdsIds_Zentor::awake() {
  engine::World& w = world();
  // Pointers let one loop fill the four statics: entry 2 is AdPriority2, read under the key
  // "AdPriority2" with 2 as its default.
  int* order[4] = {&AdPriority0, &AdPriority1, &AdPriority2, &AdPriority3};
  if (w.service<engine::Network>().reachable()) {
    engine::RemoteSettings& remote = w.service<engine::RemoteSettings>();
    for (int i = 0; i < 4; ++i) *order[i] = remote.get_int(kAdPriorityKeys[i], i);
    BannerView = remote.get_bool(kBannerViewKey, true);
  } else {
    // The statics outlive a scene, so values fetched by an earlier instance are overwritten here.
    for (int i = 0; i < 4; ++i) *order[i] = i;
    BannerView = true;
  }

  AdMob_Zentor::bannerPosition = bannerPosition;
  AdMob_Zentor::bannerSize = bannerSize;
  engine::Ads::get().initialize(engine::AdNetworkId::Vendor, vendorAdsId, false);
  AdMob_Zentor::bannerID = adMobBanner;
  AdMob_Zentor::interstitialID = adMobInterstitial;
  AdMob_Zentor::appId = adAppId;
  Lovin_Vek::sdkKey = applovinSdkKey;
}
