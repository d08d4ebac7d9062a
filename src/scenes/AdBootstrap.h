#pragma once
// The ad set-up that lives for the whole run: remote settings fetched, then one "Ads Manager"
// object with the configuration (AdsIds_Zentor, from ad_settings()), both adapters and the
// connectivity checker; AppLovin's rewards go to Data::RewardedAdWatched. Idempotent: a scene
// that finds it already there adds nothing. Call it inside the scene's build before any
// placement panel, so that the checker wakes first.
#include "engine/core/World.h"

namespace scenes {

inline constexpr const char* kAdsManagerName = "Ads Manager";

// Returns the manager object (made now or found).
engine::GameObject& add_ad_bootstrap(engine::World& world);

}  // namespace scenes
