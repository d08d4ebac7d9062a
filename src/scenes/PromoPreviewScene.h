#pragma once
#include "engine/core/World.h"

namespace scenes {

inline constexpr const char* kPromoPreviewSceneName = "PromoPreview";
// Outside the game's own build positions: loaded by name only (--scene PromoPreview).
inline constexpr int kPromoPreviewBuildIndex = 101;

// A stand-in menu that carries the cross-promotion pages, for checking them by eye with
// --promo-url: a menu panel with a "Free Games" button (opens the more-apps page once it has
// entries) and the native-ad card, and an open exit prompt with the self cross-promotion window
// above it. Escape quits.
void build_promo_preview_scene(engine::World& world);

}  // namespace scenes
