#pragma once
// A second receiver of AppLovin's event texts (for the ad test scene; not in game scenes: it
// lifts the global audio pause). Stores every text under "a"; pauses all audio while an ad
// is displayed and lifts the pause when it is hidden or a reward is approved. Grants nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/kits/Ads.h"

class AppLovinAdEventListener : public engine::Behaviour, public engine::AdEventReceiver {
 public:
  void onAppLovinEventReceived(const std::string& ev);
  void on_ad_event(engine::AdNetworkId from, const std::string& ev) override;
};
