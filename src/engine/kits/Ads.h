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
// - Every call is recorded in calls() (tests read call_log()).
// - An exception thrown inside a network is logged as an error and swallowed: a query then
//   answers false, a show does nothing (its callback never runs).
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

// One call the game made on the ad layer.
struct AdCall {
  AdNetworkId network;
  std::string call;       // "interstitial_ready", "show_rewarded_video", ...
  std::string placement;  // rewarded-video calls only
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

  bool interstitial_ready(AdNetworkId id);
  void load_interstitial(AdNetworkId id);
  void show_interstitial(AdNetworkId id);
  bool rewarded_video_ready(AdNetworkId id, std::string_view placement);
  void show_rewarded_video(AdNetworkId id, std::string_view placement, AdResultCallback done);
  bool rewarded_interstitial_ready(AdNetworkId id);
  void load_rewarded_interstitial(AdNetworkId id);
  void show_rewarded_interstitial(AdNetworkId id);
  // One listener per network (a new one replaces the old; empty removes it).
  void set_event_listener(AdNetworkId id, AdEventListener listener);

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
  std::vector<Pending> pending_;
  std::vector<AdCall> calls_;
};

}  // namespace engine
