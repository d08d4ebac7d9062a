#pragma once
// A small ad set-up for the placement and adapter tests: the configuration, both adapters and
// the checker on one surviving object, scripted networks, a reachable device and a scripted
// ping (done after 2 frames with 20 ms unless a test changes it).
#include <string>
#include <vector>

#include "ads/AdLocation.h"
#include "ads/AdMob_Zentor.h"
#include "ads/AdsCaller_Zentor.h"
#include "ads/AdsIds_Zentor.h"
#include "ads/CheckInternetConnectivity_Orra.h"
#include "ads/Lovin_Vek.h"
#include "engine/kits/Ads.h"
#include "engine/platform/Network.h"
#include "engine/platform/Ping.h"
#include "support/ScriptedAdsNetwork.h"
#include "support/TestWorld.h"

namespace ads_test {

using Strings = std::vector<std::string>;

inline constexpr const char* kInterstitialId = "unit-interstitial";
inline constexpr const char* kBannerId = "unit-banner";

struct AdsFixture {
  testing_support::TestWorld tw;
  testing_support::ScriptedAdsNetwork* admob = nullptr;
  testing_support::ScriptedAdsNetwork* vendor = nullptr;
  testing_support::ScriptedAdsNetwork* applovin = nullptr;
  CheckInternetConnectivity_Orra* checker = nullptr;
  Lovin_Vek* lovin = nullptr;

  // `admob_fill`: AdMob loads fill. `banner`: the remote BannerView value to start with.
  explicit AdsFixture(bool admob_fill = false, bool banner = false) {
    tw->service<engine::Network>().set_override(engine::Reachability::ReachableViaLocalArea);
    engine::Ping::set_script(engine::Ping::Script{2, 20, false});
    admob = &testing_support::scripted_ads(engine::AdNetworkId::AdMob);
    vendor = &testing_support::scripted_ads(engine::AdNetworkId::Vendor);
    applovin = &testing_support::scripted_ads(engine::AdNetworkId::AppLovin);
    admob->object_load = admob_fill ? testing_support::ScriptedAdsNetwork::Load::Fill
                                    : testing_support::ScriptedAdsNetwork::Load::NoFill;
    engine::GameObject& o = tw.create("Ads Manager");
    {
      auto scope = tw->build_scope();
      AdsIds_Zentor& ids = o.add_component<AdsIds_Zentor>();
      ids.adAppId = "app";
      ids.adMobBanner = kBannerId;
      ids.adMobInterstitial = kInterstitialId;
      ids.applovinSdkKey = "key";
      ids.vendorAdsId = "game";
      o.add_component<AdMob_Zentor>();
      lovin = &o.add_component<Lovin_Vek>();
      checker = &o.add_component<CheckInternetConnectivity_Orra>();
    }
    AdsIds_Zentor::BannerView = banner;  // remote settings are not served here
    tw.step();                           // the adapters start
    tw.step();                           // their first loads answer
    engine::Ads::get().clear_calls();
    tw.log().clear();
  }

  engine::Ads& ads() { return engine::Ads::get(); }
  Strings calls() { return ads().call_log(); }

  // A hidden panel with a placement and a loading panel inside.
  AdsCaller_Zentor& placement(AdLocation location, const std::string& name = "Panel") {
    engine::GameObject& panel = tw.create(name);
    panel.set_active(false);
    engine::GameObject& loading = tw.create("Loading", &panel);
    AdsCaller_Zentor& caller = panel.add_component<AdsCaller_Zentor>();
    caller.adLocation = location;
    caller.AdloadP = loading;
    return caller;
  }

  // Shows the panel and runs frames until the probe has answered.
  void show(AdsCaller_Zentor& caller) {
    caller.game_object().set_active(true);
    finish_probe();
  }
  void hide(AdsCaller_Zentor& caller) { caller.game_object().set_active(false); }
  void finish_probe() { tw.step_until([&] { return !checker->Busy(); }, 200); }
};

}  // namespace ads_test
