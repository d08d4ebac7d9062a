#pragma once
// The ad layer: one AdsNetwork per network behind guarded, recorded calls.
//
// Usage:
//   engine::Ads& ads = engine::Ads::get();  // the current world's service
//   if (ads.rewarded_video_ready(AdNetworkId::Vendor, "rewardedVideo"))
//     ads.show_rewarded_video(AdNetworkId::Vendor, "rewardedVideo",
//                             [](engine::AdShowResult r) { /* next frame, main thread */ });
//   if (ads.interstitial_ready(AdNetworkId::AdMob)) ads.show_interstitial(AdNetworkId::AdMob);
//   ads.set_event_listener(AdNetworkId::AppLovin, [](const std::string& ev) { ... });
//
//   ads.set_event_receiver(AdNetworkId::AppLovin, "Ads Manager");  // its AdEventReceivers get events
//
// - Every call is recorded in calls() (tests read call_log()).
// - An exception thrown inside a network is logged as an error and swallowed: a query then
//   answers false, a show does nothing (its callback never runs). Inside a RaiseScope it is
//   passed on to the caller instead (code that handles ad failures itself).
// - Ad objects (AdObjects.h: AdMob-shaped banners and interstitials) live here by id.
// - Results and events reach the game at the start of a frame, after input and UI, in the
//   order the networks produced them; a listener or callback that throws is logged too.
// - While a network shows an ad (showing()), a back press goes to it first and is consumed.
// - Networks nobody installed are the desktop stand-in (DesktopAdsNetwork); a process-wide
//   factory replaces that default (the test world makes scripted networks with it).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"
#include "engine/kits/AdsNetwork.h"

namespace engine {

namespace detail {
struct AdObjectState;
}

// A component that gets a network's event texts while its object is that network's named
// receiver (set_event_receiver): the text goes to every AdEventReceiver on the object.
class AdEventReceiver {
 public:
  virtual ~AdEventReceiver() = default;
  virtual void on_ad_event(AdNetworkId from, const std::string& event) = 0;
};

// One call the game made on the ad layer.
struct AdCall {
  AdNetworkId network;
  std::string call;       // "interstitial_ready", "show_rewarded_video", ...
  std::string placement;  // rewarded-video placement, ad object unit id, SDK key, banner position
  // "Vendor.show_rewarded_video(rewardedVideo)", "AdMob.interstitial_ready()".
  std::string text() const;
};

class Ads : public Service {
 public:
  using NetworkFactory = std::function<std::unique_ptr<AdsNetwork>(AdNetworkId)>;

  explicit Ads(World& world);
  ~Ads() override;

  // The current world's service (created on first use; a world must exist).
  static Ads& get();

  // The networks a new Ads service starts with; empty: the desktop stand-ins. Process-wide.
  static void set_network_factory(NetworkFactory factory);

  // Replaces a network; results and events the old one had queued are dropped.
  void install(AdNetworkId id, std::unique_ptr<AdsNetwork> network);
  AdsNetwork& network(AdNetworkId id);

  // Starts a network's SDK with its app id, game id or key (recorded without the key).
  void initialize(AdNetworkId id, std::string_view key, bool test_mode = false);

  bool interstitial_ready(AdNetworkId id);
  void load_interstitial(AdNetworkId id);
  void show_interstitial(AdNetworkId id);
  bool rewarded_video_ready(AdNetworkId id, std::string_view placement);
  void show_rewarded_video(AdNetworkId id, std::string_view placement, AdResultCallback done);
  bool rewarded_interstitial_ready(AdNetworkId id);
  void load_rewarded_interstitial(AdNetworkId id);
  void show_rewarded_interstitial(AdNetworkId id);
  // The network's own banner (AppLovin's); it takes no input.
  void show_banner(AdNetworkId id, AdPosition position);
  void hide_banner(AdNetworkId id);
  // One listener per network (a new one replaces the old; empty removes it).
  void set_event_listener(AdNetworkId id, AdEventListener listener);
  // The object, by name, whose AdEventReceiver components get the network's events after the
  // listener (looked up at each event among active objects; empty: none).
  void set_event_receiver(AdNetworkId id, std::string object_name);
  const std::string& event_receiver(AdNetworkId id) const;

  // While one lives, an exception thrown inside a network reaches the caller (still recorded,
  // not logged here). Scopes nest.
  class RaiseScope {
   public:
    explicit RaiseScope(Ads& ads) : ads_(ads) { ++ads_.raise_depth_; }
    ~RaiseScope() { --ads_.raise_depth_; }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

   private:
    Ads& ads_;
  };

  // Ad objects, used by AdObject (game code holds AdBanner / AdInterstitial handles).
  std::shared_ptr<detail::AdObjectState> create_object(AdNetworkId id, AdObjectSettings settings);
  void load_object(detail::AdObjectState& ad, const AdRequest& request);
  void show_object(detail::AdObjectState& ad);
  void hide_object(detail::AdObjectState& ad);
  void destroy_object(detail::AdObjectState& ad);
  // Ad objects created and not destroyed.
  size_t live_objects() const { return objects_.size(); }
  void post_object_event(AdNetworkId from, AdObjectId id, AdObjectEvent event, std::string message);

  // Whether any network covers the screen with an ad now.
  bool showing() const;

  const std::vector<AdCall>& calls() const { return calls_; }
  std::vector<std::string> call_log() const;  // calls() as texts
  void clear_calls() { calls_.clear(); }

  // Queues a network's output (used by AdsNetwork::post_result / post_event).
  void post(AdNetworkId from, std::function<void()> delivery);
  void post_event(AdNetworkId from, std::string text);
  // Runs what is queued now (begin_frame does this every frame).
  void deliver();

  void begin_frame() override;

 private:
  template <class R, class F>
  R guarded(AdNetworkId id, const char* call, std::string_view placement, R fallback, F&& body);

  struct Pending {
    AdNetworkId from;
    AdsNetwork* network;  // the network that posted it (dropped when it was replaced)
    std::function<void()> delivery;
  };
  std::array<std::unique_ptr<AdsNetwork>, kAdNetworkCount> networks_;
  std::array<AdEventListener, kAdNetworkCount> listeners_;
  std::array<std::string, kAdNetworkCount> receivers_;
  std::vector<std::shared_ptr<detail::AdObjectState>> objects_;
  AdObjectId next_object_ = 1;
  int raise_depth_ = 0;
  std::vector<Pending> pending_;
  std::vector<AdCall> calls_;
};

}  // namespace engine
