#pragma once
#include "engine/core/World.h"

namespace scenes {

inline constexpr const char* kAdsTestSceneName = "AdsTest";
// Outside the game's own build positions: loaded by name only.
inline constexpr int kAdsTestBuildIndex = 102;

// The ad test scene: every ad of the three networks on buttons (ShowAds_Vek), a menu screen
// with main-menu and selection placements (AdsTest_Vek), a play screen with pause, game-over
// and success placements (GamePlayTest_Vek), and the second AppLovin listener for as long as
// the scene lasts.
void build_ads_test_scene(engine::World& world);

}  // namespace scenes
