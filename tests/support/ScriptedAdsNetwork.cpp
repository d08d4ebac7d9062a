/*
 * Installs scripted ad networks, by factory for later Ads services or by replacement in the
 * current one.
 */
#include "support/ScriptedAdsNetwork.h"

#include <memory>

namespace testing_support {

void install_scripted_ads() {
  engine::Ads::set_network_factory(
      [](engine::AdNetworkId) -> std::unique_ptr<engine::AdsNetwork> { return std::make_unique<ScriptedAdsNetwork>(); });
}

ScriptedAdsNetwork& scripted_ads(engine::AdNetworkId id) {
  engine::Ads& ads = engine::Ads::get();
  if (auto* s = dynamic_cast<ScriptedAdsNetwork*>(&ads.network(id))) return *s;
  auto made = std::make_unique<ScriptedAdsNetwork>();
  // Taken before the move empties `made`; the object keeps its address.
  ScriptedAdsNetwork& ref = *made;
  ads.install(id, std::move(made));
  return ref;
}

}  // namespace testing_support
