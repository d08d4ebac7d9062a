#pragma once
// Makes a panel an ad placement: an AdsCaller_Zentor for `location` on the panel and, inside it,
// a loading panel ("Ad Loading", a dim cover with "Loading..." that takes no pointer) that
// removes itself 0.3 s after the panel appears and is the placement's AdloadP. Call it while building the scene (the
// panel hidden, or inside a build scope), after add_ad_bootstrap.
//
//   add_ad_placement(pause_panel, AdLocation::Pause);
//   add_ad_placement(game_over_panel, AdLocation::GameEnd);
#include "ads/AdLocation.h"
#include "engine/core/World.h"

class AdsCaller_Zentor;

namespace scenes {

AdsCaller_Zentor& add_ad_placement(engine::GameObject& panel, AdLocation location);

}  // namespace scenes
