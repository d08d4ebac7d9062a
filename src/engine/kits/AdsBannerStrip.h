#pragma once
// The desktop stand-in for a banner ad: a small strip at one of the banner positions, drawn
// above the game's canvases and below the full-screen overlay. It takes no pointer: whatever
// lies under it stays clickable.
//
// Usage (DesktopAdsNetwork does this):
//   AdsBannerStrip strip;
//   strip.open(world, "AdMob", AdSize::Banner, AdPosition::Top);
//   strip.close();
// Its object survives scene loads while it is open.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/kits/AdsNetwork.h"

namespace engine {

class GameObject;
class World;

class AdsBannerStrip {
 public:
  static constexpr int kSortOrder = 29000;  // below AdsOverlay

  AdsBannerStrip() = default;
  ~AdsBannerStrip();
  AdsBannerStrip(const AdsBannerStrip&) = delete;
  AdsBannerStrip& operator=(const AdsBannerStrip&) = delete;

  void open(World& world, const std::string& network, AdSize size, AdPosition position);
  void close();
  bool is_open() const { return static_cast<bool>(root_); }
  GameObject* root() const { return root_.get(); }

  // Canvas units of a banner of `size` (width, height) at the 1280 x 720 reference.
  static Vec2 size_of(AdSize size);
  // Anchor (and pivot) of a position, as fractions of the screen (y down).
  static Vec2 anchor_of(AdPosition position);

 private:
  Ref<GameObject> root_;
};

}  // namespace engine
