#pragma once
#include "engine/core/World.h"

namespace scenes {

inline constexpr const char* kSplashSceneName = "Splash";
inline constexpr int kSplashBuildIndex = 0;

// The first scene: the storage permission request, then the privacy panel (text, Accept,
// Decline, Read the policy) until the policy was accepted, or the loading screen whose bar
// loads "MainMenu". Closing the privacy panel shows the loading screen.
void build_splash_scene(engine::World& world);

}  // namespace scenes
