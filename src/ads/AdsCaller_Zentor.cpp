/*
 * Decides which ad, if any, a panel shows each time it is enabled. Control runs from on_enable()
 * through the shared connectivity probe to InternetResponce(), which applies the placement rule
 * or, offline, goes straight to the AdMob step. Fixed placements try their networks in a set order
 * and leave count alone. The fallback pass is a recursion instead: AdSequence() picks the network
 * for count, its step shows an ad or calls Next(), and Next() raises count and enters AdSequence()
 * again. Errors are caught at the edge of either route, so they do not reach the probe's callback.
 */
#include "ads/AdsCaller_Zentor.h"

#include <exception>

#include "ads/AdMob_Zentor.h"
#include "ads/AdsIds_Zentor.h"
#include "ads/CheckInternetConnectivity_Orra.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/Ads.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "state/SavedKeys.h"

using engine::AdNetworkId;

namespace {
// Rethrowing is the way to look inside an exception_ptr; something thrown that is not a
// std::exception carries no text to read.
std::string what_of(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown error";
  }
}
}  // namespace

void AdsCaller_Zentor::on_enable() { WaitToAdLoad(); }

void AdsCaller_Zentor::WaitToAdLoad() {
  if (!world().service<engine::Network>().reachable()) return;
  CheckInternetConnectivity_Orra* checker = CheckInternetConnectivity_Orra::_instance.get();
  if (!checker) {
    engine::log_error("Ad placement " + std::string(AdLocationName(adLocation)) + " on \"" + name() +
                      "\": no connectivity checker; no ad");
    return;
  }
  // The probe can outlast this component, so the callback holds a Ref it can test instead of a
  // bare this.
  engine::Ref<AdsCaller_Zentor> self(*this);
  checker->CheckInternetConnection([self](bool online, const engine::Ping& ping) {
    AdsCaller_Zentor* caller = self.get();
    // The panel went away while the probe ran (play resumed, the scene is changing): an ad
    // now would cover live play.
    if (!caller || !caller->is_active_and_enabled() || caller->world().scene_load_pending()) return;
    caller->InternetResponce(online, ping);
  });
}

void AdsCaller_Zentor::InternetResponce(bool resp, const engine::Ping&) {
  if (resp) {
    AdsCall();
  } else {
    // The offline answer ignores adLocation and leaves adsCount and the saved setting untouched.
    // An interstitial loaded earlier can still be shown; otherwise the pass moves on from the
    // current count.
    AdmobInterstitail();
  }
}

void AdsCaller_Zentor::AdsCall() {
  switch (adLocation) {
    case AdLocation::MainMenu:
      // With adsCount 0 the first visit shows nothing and sets 1, and the next one shows an ad. A
      // selection placement in between also raises the count, so it opens this gate too.
      if (AdsIds_Zentor::adsCount >= 1) {
        ShowMainMenuAd();
      } else {
        AdsIds_Zentor::adsCount = 1;
      }
      break;
    case AdLocation::Selection:
      ShowSelectionAd();
      AdsIds_Zentor::adsCount += 1;
      break;
    case AdLocation::Pause: ShowPauseAd(); break;
    case AdLocation::GameEnd:
      AdSequence();
      // Reached even when the pass failed or showed nothing, because InPass() swallows the error.
      world().service<engine::SettingsStore>().set_int(saved_keys::kAdsShow, 1);
      AdsIds_Zentor::adsCount += 1;
      break;
  }
}

template <class F>
void AdsCaller_Zentor::FixedPlacement(F&& body) {
  try {
    engine::Ads::RaiseScope raise(engine::Ads::get());
    body();
  } catch (...) {
    engine::log_error("Exception: " + what_of(std::current_exception()));
  }
}

void AdsCaller_Zentor::ShowMainMenuAd() {
  FixedPlacement([] {
    if (AdMob_Zentor::IsInterstitialReady()) AdMob_Zentor::ShowInterstitial();
  });
}

void AdsCaller_Zentor::ShowSelectionAd() { ShowMainMenuAd(); }

void AdsCaller_Zentor::ShowFixedFallback() {
  FixedPlacement([] {
    engine::Ads& ads = engine::Ads::get();
    if (ads.rewarded_video_ready(AdNetworkId::Vendor, engine::kVendorDefaultPlacement)) {
      ads.show_rewarded_video(AdNetworkId::Vendor, engine::kVendorDefaultPlacement, nullptr);
    } else if (ads.interstitial_ready(AdNetworkId::AppLovin)) {
      ads.show_interstitial(AdNetworkId::AppLovin);
    } else {
      // This load serves a later placement; the current one does not wait for it and turns to
      // AdMob.
      ads.load_interstitial(AdNetworkId::AppLovin);
      if (AdMob_Zentor::IsInterstitialReady()) AdMob_Zentor::ShowInterstitial();
    }
  });
}

void AdsCaller_Zentor::ShowPauseAd() { ShowFixedFallback(); }
void AdsCaller_Zentor::ShowGameEndAd() { ShowFixedFallback(); }

// The outermost step of a pass catches what any step inside it raised.
template <class F>
void AdsCaller_Zentor::InPass(F&& step) {
  // Nested steps run without a handler of their own, so an error unwinds the whole recursion to
  // the outermost step and the panel is destroyed and the message logged once.
  if (inPass) {
    step();
    return;
  }
  inPass = true;
  try {
    engine::Ads::RaiseScope raise(engine::Ads::get());
    step();
  } catch (...) {
    inPass = false;
    if (engine::GameObject* panel = AdloadP.get()) world().destroy(*panel);
    engine::log_error(what_of(std::current_exception()));
    return;
  }
  inPass = false;
}

void AdsCaller_Zentor::AdSequence() {
  InPass([this] {
    // With the default order and no ad ready, count goes 0 (AdMob), 1 (AdMob again), 2 (vendor), 3
    // (AppLovin), then 4, which matches no case and ends the pass.
    switch (count) {
      case 0: AdCallMnager(AdsIds_Zentor::AdPriority0); break;
      case 1: AdCallMnager(AdsIds_Zentor::AdPriority1); break;
      case 2: AdCallMnager(AdsIds_Zentor::AdPriority2); break;
      case 3: AdCallMnager(AdsIds_Zentor::AdPriority3); break;
      default: break;
    }
  });
}

void AdsCaller_Zentor::AdCallMnager(int adnum) {
  InPass([this, adnum] {
    switch (adnum) {
      case 0:
      case 1: AdmobInterstitail(); break;
      case 2: VendorInterstitail(); break;
      case 3: ApplovinInterstial(); break;
      default: break;  // not a network: the pass ends here
    }
  });
}

void AdsCaller_Zentor::Next() {
  // The count stops at 4. It stays there until a step shows an ad, which can then happen only
  // through a direct call such as the offline answer.
  if (count <= 3) {
    count += 1;
    AdSequence();
  }
}

void AdsCaller_Zentor::AdmobInterstitail() {
  InPass([this] {
    if (AdMob_Zentor::IsInterstitialReady()) {
      AdMob_Zentor::ShowInterstitial();
      // Cleared only after the show call has returned, so an error in it leaves count at this
      // position.
      count = 0;
    } else {
      Next();
    }
  });
}

void AdsCaller_Zentor::VendorInterstitail() {
  InPass([this] {
    engine::Ads& ads = engine::Ads::get();
    if (ads.rewarded_video_ready(AdNetworkId::Vendor, engine::kVendorDefaultPlacement)) {
      ads.show_rewarded_video(AdNetworkId::Vendor, engine::kVendorDefaultPlacement, nullptr);
      count = 0;
    } else {
      Next();
    }
  });
}

void AdsCaller_Zentor::ApplovinInterstial() {
  InPass([this] {
    engine::Ads& ads = engine::Ads::get();
    if (ads.interstitial_ready(AdNetworkId::AppLovin)) {
      ads.show_interstitial(AdNetworkId::AppLovin);
      count = 0;
    } else {
      ads.load_interstitial(AdNetworkId::AppLovin);
      Next();
    }
  });
}
