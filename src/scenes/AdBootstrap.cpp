#include "scenes/AdBootstrap.h"

#include "ads/AdMob_Zentor.h"
#include "ads/AdsIds_Zentor.h"
#include "ads/CheckInternetConnectivity_Orra.h"
#include "ads/Lovin_Vek.h"
#include "engine/platform/RemoteSettings.h"
#include "menus/Data.h"
#include "scenes/AdSettings.h"

namespace scenes {

using namespace engine;

GameObject& add_ad_bootstrap(World& world) {
  if (AdMob_Zentor* existing = world.find_object_of_type<AdMob_Zentor>(true)) return existing->game_object();

  const AdSettings& s = ad_settings();
  // The values arrive for the next run (or later reads); this run reads the cache.
  world.service<RemoteSettings>().fetch(s.remoteSettingsUrl);
  AdMob_Zentor::testDeviceId = s.testDeviceId;
  // An approved AppLovin reward pays the video that the character screen asked for.
  Lovin_Vek::RewardedAdWatched = &Data::RewardedAdWatched;

  auto scope = world.build_scope();
  GameObject& o = world.create(kAdsManagerName);
  AdsIds_Zentor& ids = o.add_component<AdsIds_Zentor>();
  ids.bannerPosition = BannerPosition::Top;
  ids.bannerSize = BannerSize::Banner;
  ids.adAppId = s.adAppId;
  ids.adMobBanner = s.adMobBanner;
  ids.adMobInterstitial = s.adMobInterstitial;
  ids.applovinSdkKey = s.applovinSdkKey;
  ids.vendorAdsId = s.vendorAdsId;
  o.add_component<AdMob_Zentor>();
  o.add_component<Lovin_Vek>().MenuSceneName = 1;
  CheckInternetConnectivity_Orra& checker = o.add_component<CheckInternetConnectivity_Orra>();
  checker.pingTarget = s.pingTarget;
  checker.timeOut = s.probeTimeOut;
  return o;
}

}  // namespace scenes
