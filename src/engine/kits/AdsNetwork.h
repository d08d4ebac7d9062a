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
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Banner sizes and screen positions of the banner SDKs (AdMob's names).
enum class AdSize { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard };
enum class AdPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* ad_size_name(AdSize size);
const char* ad_position_name(AdPosition position);

// What a load of an ad object asks for (AdMob's ad request): the devices that get test ads.
struct AdRequest {
  std::vector<std::string> test_devices;
};

// Ad objects: AdMob-shaped banners and interstitials that the game creates, loads, shows and
// destroys one by one (AdObjects.h). The network sees them by id.
using AdObjectId = uint64_t;
enum class AdObjectKind { Banner, Interstitial };
struct AdObjectSettings {
  AdObjectKind kind = AdObjectKind::Interstitial;
  std::string unit_id;  // empty: the load never fills
  AdSize size = AdSize::Banner;
  AdPosition position = AdPosition::Bottom;
};
// Events of an ad object, in the order a network raises them: Loaded or FailedToLoad after a
// load; Opening, then Closed (and LeavingApplication when the player follows the ad) after a
// show of an interstitial. A banner raises Loaded when it appears.
enum class AdObjectEvent { Loaded, FailedToLoad, Opening, Closed, LeavingApplication };

// The vendor network's placement of plain (skippable) video ads; "rewardedVideo" is the other.
inline constexpr const char* kVendorDefaultPlacement = "video";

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

  // Start of the SDK with its app id, game id or SDK key. Until then a network answers "not
  // ready"; an empty key never fills.
  virtual void initialize(const std::string& key, bool test_mode) {}

  // Ad objects. load_object must end in post_object_event(id, Loaded) or (id, FailedToLoad,
  // message), at once or in a later frame. show_object on an interstitial that is loaded puts
  // it on screen (true), raises Opening and later Closed; on a banner it makes a hidden banner
  // visible again.
  virtual void load_object(AdObjectId id, const AdObjectSettings& settings, const AdRequest& request) {
    post_object_event(id, AdObjectEvent::FailedToLoad, "No fill");
  }
  virtual bool show_object(AdObjectId id) { return false; }
  virtual void hide_object(AdObjectId id) {}
  // The object is gone: drop whatever the network keeps for it (an open overlay included).
  virtual void destroy_object(AdObjectId id) {}

  // The network's own banner (AppLovin's), not an ad object: shown at a position, hidden.
  virtual void show_banner(AdPosition position) {}
  virtual void hide_banner() {}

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
  void post_object_event(AdObjectId id, AdObjectEvent event, std::string message = {});

 private:
  friend class Ads;
  AdNetworkId id_ = AdNetworkId::AdMob;
  Ads* ads_ = nullptr;
};

}  // namespace engine
