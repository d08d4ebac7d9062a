#pragma once
// An ad placement: the component on a panel that shows an interstitial when the panel appears.
//
// Enabling it (showing the panel) runs WaitToAdLoad: with no reachable network nothing
// happens; otherwise the shared connectivity probe runs and its answer applies the rule of
// adLocation (AdsCall), or, offline, the AdMob step of the fallback pass.
//
// Rules (AdsCall):
//   MainMenu  - AdMob interstitial once adsCount is 1 or more; the first one of a run only
//               raises adsCount to 1.
//   Selection - AdMob interstitial, then adsCount + 1.
//   Pause     - the fixed fallback: vendor video, else AppLovin, else (AppLovin preload) AdMob.
//   GameEnd   - the fallback pass over the ad order from position `count`; then the saved
//               "AdsShow" = 1 and adsCount + 1.
//
// - `count` is the position the pass has reached: 0 again only when the pass shows an ad.
// - A probe answer that comes while the panel is hidden or gone is dropped.
// - An error inside the pass ends it: the loading panel AdloadP is destroyed and the message
//   logged. An error inside a fixed placement is logged as an exception; the counters still
//   move.
#include "ads/AdLocation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Ping;
}

class AdsCaller_Zentor : public engine::Behaviour {
 public:
  AdLocation adLocation = AdLocation::MainMenu;
  engine::Ref<engine::GameObject> AdloadP;  // the loading panel

  void on_enable() override;

  void WaitToAdLoad();
  void InternetResponce(bool resp, const engine::Ping& ping);
  void AdsCall();

  void ShowMainMenuAd();
  void ShowSelectionAd();
  void ShowPauseAd();
  void ShowGameEndAd();

  void AdSequence();
  void AdCallMnager(int adnum);
  void AdmobInterstitail();
  void VendorInterstitail();
  void ApplovinInterstial();

  int Count() const { return count; }

 private:
  template <class F>
  void InPass(F&& step);
  template <class F>
  void FixedPlacement(F&& body);
  void Next();
  void ShowFixedFallback();

  int count = 0;
  bool inPass = false;
};
