#pragma once
// AdMob-shaped ad objects: a banner or an interstitial that the game creates with a unit id,
// loads with a request, shows, hides and destroys, and whose events reach the handlers it set.
//
// Usage:
//   auto ad = std::make_unique<engine::AdInterstitial>(engine::AdNetworkId::AdMob, unit_id);
//   ad->handlers().loaded = [] { log_info("loaded"); };
//   ad->handlers().failed_to_load = [](const std::string& why) { ... };
//   ad->load(engine::AdRequest{.test_devices = {device}});
//   ... later frames ...
//   if (ad->is_loaded()) ad->show();   // Opening now (next frame), Closed when the player closes it
//   ad->destroy();                     // or let the handle go: destruction destroys the ad
//
// - Events arrive on the main thread at the start of a frame, in the order the network raised
//   them, never from inside the call that caused them. A destroyed object gets none.
// - Every call is recorded by the Ads service (create_ad, load_ad, show_ad, hide_ad,
//   destroy_ad, with the unit id) and guarded like its other calls.
// - A handle may outlive its world (a static of the game): its calls then do nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/kits/AdsNetwork.h"

namespace engine {

struct AdObjectHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void()> leaving_application;
};

namespace detail {
struct AdObjectState {
  Ads* ads = nullptr;  // null once the service is gone
  AdNetworkId network = AdNetworkId::AdMob;
  AdObjectId id = 0;
  AdObjectSettings settings;
  bool loaded = false;     // a load filled and the ad was not shown since
  bool showing = false;    // an interstitial between Opening and Closed
  bool visible = false;    // a banner on screen
  bool destroyed = false;
  AdObjectHandlers handlers;
};
}  // namespace detail

class AdObject {
 public:
  virtual ~AdObject();  // destroys the ad
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  AdObjectHandlers& handlers() { return state_->handlers; }
  AdObjectId id() const { return state_->id; }
  const AdObjectSettings& settings() const { return state_->settings; }
  AdNetworkId network() const { return state_->network; }

  // Starts a load; a load while one runs or after one filled starts over.
  void load(const AdRequest& request);
  bool is_loaded() const { return !state_->destroyed && state_->loaded; }
  // Removes the ad (an interstitial on screen closes without a Closed event); idempotent.
  void destroy();
  bool destroyed() const { return state_->destroyed; }

 protected:
  AdObject(AdNetworkId network, AdObjectSettings settings);
  std::shared_ptr<detail::AdObjectState> state_;
};

class AdBanner : public AdObject {
 public:
  AdBanner(AdNetworkId network, std::string unit_id, AdSize size, AdPosition position);
  // A loaded banner shows itself; hide() takes it off the screen, show() puts it back.
  void show();
  void hide();
  bool visible() const { return !state_->destroyed && state_->visible; }
};

class AdInterstitial : public AdObject {
 public:
  AdInterstitial(AdNetworkId network, std::string unit_id);
  // Shows the loaded ad full screen; does nothing (logged by the network) when none is loaded.
  void show();
  bool showing() const { return !state_->destroyed && state_->showing; }
};

}  // namespace engine
