#pragma once
// One ad network as the game sees it, and the value types of the ad layer.
//
// Usage: game code never calls a network directly; it goes through the Ads service (Ads.h),
// which records and guards every call. A network implementation (the desktop stand-in, the
// tests' scripted network, an SDK binding) derives from AdsNetwork and overrides what its SDK
// offers; a capability it lacks answers "not ready" and does nothing.
//
//   class MyNetwork : public engine::AdsNetwork {
//     bool interstitial_ready() override { ... }
//     void show_interstitial() override { ...; post_event("DISPLAYEDINTER"); }
//   };
//   engine::Ads::get().install(engine::AdNetworkId::AppLovin, std::make_unique<MyNetwork>());
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Ads;

// How a shown rewarded video ended.
enum class AdShowResult { Failed, Skipped, Finished };
const char* ad_show_result_name(AdShowResult result);

// The three networks the game shows ads of: banner and interstitial (AdMob), interstitial and
// rewarded video by placement (the engine vendor's video network), interstitial and rewarded
// interstitial with text events (AppLovin).
enum class AdNetworkId { AdMob, Vendor, AppLovin };
inline constexpr int kAdNetworkCount = 3;
const char* ad_network_name(AdNetworkId id);

using AdResultCallback = std::function<void(AdShowResult)>;
// Receives a network's events as text messages (an SDK's event strings).
using AdEventListener = std::function<void(const std::string& event)>;

// Event texts of the rewarded-interstitial and interstitial SDK (AppLovin's plugin strings).
// The reward text carries "|amount|currency" after the tag.
namespace ad_events {
inline constexpr const char* kDisplayedInterstitial = "DISPLAYEDINTER";
inline constexpr const char* kHiddenInterstitial = "HIDDENINTER";
inline constexpr const char* kLoadedInterstitial = "LOADEDINTER";
inline constexpr const char* kVideoBegan = "VIDEOBEGAN";
inline constexpr const char* kVideoStopped = "VIDEOSTOPPED";
inline constexpr const char* kRewardApproved = "REWARDAPPROVEDINFO";
inline constexpr const char* kLoadFailed = "LOADFAILED";
}  // namespace ad_events

// Base of a network. Calls come on the main thread; results and events a network produces go
// through post_result / post_event and reach the game at the start of a later frame, in order,
// never from inside the call that caused them. Any call may throw: the Ads service logs it.
class AdsNetwork {
 public:
  virtual ~AdsNetwork() = default;

  // Interstitial: whether one is loaded, start a load, show the loaded one.
  virtual bool interstitial_ready() { return false; }
  virtual void load_interstitial() {}
  virtual void show_interstitial() {}

  // Rewarded video by placement name. show_rewarded_video must answer through post_result
  // exactly once (Failed when nothing can be shown).
  virtual bool rewarded_video_ready(std::string_view placement) { return false; }
  virtual void show_rewarded_video(std::string_view placement, AdResultCallback done) {
    post_result(std::move(done), AdShowResult::Failed);
  }

  // Rewarded interstitial: its reward arrives as an event text (see ad_events).
  virtual bool rewarded_interstitial_ready() { return false; }
  virtual void load_rewarded_interstitial() {}
  virtual void show_rewarded_interstitial() {}

  // An ad of this network covers the screen now.
  virtual bool showing() const { return false; }
  // The back key went down while showing(): return true when it was used (skip or close).
  virtual bool back_pressed() { return false; }
  // Once per frame, before results are delivered; `real_dt` in unscaled seconds.
  virtual void update(float real_dt) {}

  // Set by Ads::install.
  AdNetworkId id() const { return id_; }
  Ads* ads() const { return ads_; }

 protected:
  // Queued on the Ads service; delivered at the start of the next frame.
  void post_result(AdResultCallback done, AdShowResult result);
  void post_event(std::string text);

 private:
  friend class Ads;
  AdNetworkId id_ = AdNetworkId::AdMob;
  Ads* ads_ = nullptr;
};

}  // namespace engine
