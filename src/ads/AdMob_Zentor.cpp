/*
 * Holds one banner and one interstitial in static members, so callers need no instance, and
 * requests the next interstitial ahead of need. start() turns the settings written by
 * AdsIds_Zentor into SDK values, sets started_ and makes the first requests. A request builds a
 * fresh ad object, attaches its handlers and then loads it. Showing or closing an interstitial
 * leads to another request, and an ad still on screen when it is replaced waits in retired_ until
 * its closed handler removes it.
 */
#include "ads/AdMob_Zentor.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/kits/Ads.h"

using engine::log_info;

std::string AdMob_Zentor::bannerID;
std::string AdMob_Zentor::interstitialID;
std::string AdMob_Zentor::appId;
BannerSize AdMob_Zentor::bannerSize = BannerSize::Banner;
BannerPosition AdMob_Zentor::bannerPosition = BannerPosition::Top;
std::string AdMob_Zentor::testDeviceId;
engine::AdSize AdMob_Zentor::adSize = engine::AdSize::Banner;
engine::AdPosition AdMob_Zentor::adPosition = engine::AdPosition::Top;
std::unique_ptr<engine::AdBanner> AdMob_Zentor::bannerView;
std::unique_ptr<engine::AdInterstitial> AdMob_Zentor::interstitial;
bool AdMob_Zentor::started_ = false;
std::vector<std::unique_ptr<engine::AdInterstitial>> AdMob_Zentor::retired_;

void AdMob_Zentor::ResetStatics() {
  bannerID.clear();
  interstitialID.clear();
  appId.clear();
  bannerSize = BannerSize::Banner;
  bannerPosition = BannerPosition::Top;
  testDeviceId.clear();
  adSize = engine::AdSize::Banner;
  adPosition = engine::AdPosition::Top;
  bannerView.reset();
  interstitial.reset();
  retired_.clear();
  started_ = false;
}

HE_STATICS_RESET({ AdMob_Zentor::ResetStatics(); });

void AdMob_Zentor::start() {
  engine::Ads& ads = engine::Ads::get();
  // An empty appId skips only the initialisation; the requests below are still made.
  if (!appId.empty()) ads.initialize(engine::AdNetworkId::AdMob, appId);
  game_object().dont_destroy_on_load();
  // The enumerations carry the SDK's names and order.
  adPosition = static_cast<engine::AdPosition>(bannerPosition);
  // The cast checks nothing: BannerSize::MediumRectangle goes over as 2, so a reordering of one
  // enumeration must be matched in the other.
  adSize = static_cast<engine::AdSize>(bannerSize);
  // Set before the requests, which return at once while it is false.
  started_ = true;
  if (AdsIds_Zentor::BannerView) RequestBanner();
  RequestInterstitial();
}

engine::AdRequest AdMob_Zentor::createAdRequest() {
  engine::AdRequest request;
  if (!testDeviceId.empty()) request.test_devices.push_back(testDeviceId);
  return request;
}

void AdMob_Zentor::RequestBanner() {
  if (!started_) return;
  // The old banner goes first, so that two never stand on the screen.
  bannerView.reset();
  // Size and position were mapped in start(), so a later change to bannerSize does not reach a new
  // banner, while a changed bannerID does.
  bannerView = std::make_unique<engine::AdBanner>(engine::AdNetworkId::AdMob, bannerID, adSize, adPosition);
  engine::AdObjectHandlers& h = bannerView->handlers();
  // The SDK's banner has no opening event: the opening handler listens to the loaded one.
  h.loaded = [] {
    HandleAdLoaded();
    HandleAdOpened();
  };
  h.failed_to_load = HandleAdFailedToLoad;
  h.closed = HandleAdClosed;
  h.leaving_application = HandleAdLeftApplication;
  bannerView->load(createAdRequest());
}

void AdMob_Zentor::HideBanner() {
  if (bannerView) bannerView->hide();
}

void AdMob_Zentor::DestroyBanner() {
  if (bannerView) bannerView->destroy();
}

void AdMob_Zentor::RequestInterstitial() {
  if (!started_) return;
  if (interstitial) {
    // Destroying an ad that is on screen would take its closed handler with it, so it is parked
    // instead. Example: A is shown and moves to retired_ while B is requested; when A closes, C
    // replaces B and A is erased.
    if (interstitial->showing()) {
      retired_.push_back(std::move(interstitial));
    } else {
      interstitial.reset();
    }
  }
  interstitial = std::make_unique<engine::AdInterstitial>(engine::AdNetworkId::AdMob, interstitialID);
  engine::AdObjectHandlers& h = interstitial->handlers();
  h.loaded = HandleInterstitialLoaded;
  h.failed_to_load = HandleInterstitialFailedToLoad;
  h.opening = HandleInterstitialOpened;
  engine::AdObjectId id = interstitial->id();
  // The closing ad is found by its id, because the interstitial pointer normally holds a later
  // request by then.
  h.closed = [id] {
    HandleInterstitialClosed();
    std::erase_if(retired_, [id](const std::unique_ptr<engine::AdInterstitial>& ad) { return ad->id() == id; });
  };
  h.leaving_application = HandleInterstitialLeftApplication;
  interstitial->load(createAdRequest());
}

bool AdMob_Zentor::IsInterstitialReady() {
  if (!started_) return false;
  if (interstitial && interstitial->is_loaded()) return true;
  // A false answer also drops a load still under way, so this is a question to ask once per
  // placement, not every frame.
  RequestInterstitial();
  return false;
}

void AdMob_Zentor::ShowInterstitial() {
  if (!started_ || !interstitial) return;
  interstitial->show();
  // Must follow show(): only an ad that already reports itself as showing is moved to retired_
  // rather than destroyed by the new request.
  RequestInterstitial();
}

void AdMob_Zentor::HandleAdLoaded() { log_info("HandleAdLoaded event received."); }
void AdMob_Zentor::HandleAdFailedToLoad(const std::string& message) {
  log_info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdMob_Zentor::HandleAdOpened() { log_info("HandleAdOpened event received"); }
void AdMob_Zentor::HandleAdClosed() { log_info("HandleAdClosed event received"); }
void AdMob_Zentor::HandleAdLeftApplication() { log_info("HandleAdLeftApplication event received"); }

void AdMob_Zentor::HandleInterstitialLoaded() { log_info("HandleInterstitialLoaded event received."); }
void AdMob_Zentor::HandleInterstitialFailedToLoad(const std::string& message) {
  log_info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdMob_Zentor::HandleInterstitialOpened() { log_info("HandleInterstitialOpened event received"); }
void AdMob_Zentor::HandleInterstitialClosed() {
  RequestInterstitial();
  log_info("HandleInterstitialClosed event received");
}
void AdMob_Zentor::HandleInterstitialLeftApplication() {
  log_info("HandleInterstitialLeftApplication event received");
}
