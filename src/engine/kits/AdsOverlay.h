#pragma once
// The full-screen stand-in for an ad on desktop: a dark cover over every canvas (it takes every
// pointer, so nothing behind it is clicked), the network and kind of the ad, a countdown and
// one button (Skip for rewarded ads, Close for interstitials).
//
// Usage (DesktopAdsNetwork does this):
//   AdsOverlay overlay;
//   overlay.open(world, "Vendor", "Rewarded video", 5.0f, "Skip");
//   each frame: overlay.tick(real_dt); if (overlay.button_clicked()) ...; if (overlay.time_up()) ...
//   overlay.close();
// The overlay's object survives scene loads while it is open and is destroyed by close().
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Button;
class GameObject;
class Text;
class World;

class AdsOverlay {
 public:
  // Canvas order of the overlay: above every canvas of the game.
  static constexpr int kSortOrder = 30000;

  AdsOverlay() = default;
  ~AdsOverlay();
  AdsOverlay(const AdsOverlay&) = delete;
  AdsOverlay& operator=(const AdsOverlay&) = delete;

  // Shows the cover; `seconds` of real time until time_up(). Replaces an open one.
  void open(World& world, const std::string& network, const std::string& kind, float seconds,
            const std::string& button_label);
  void close();
  bool is_open() const { return static_cast<bool>(root_); }

  // Counts real time down and refreshes the countdown text.
  void tick(float real_dt);
  bool time_up() const { return is_open() && remaining_ <= 0.0f; }
  float remaining() const { return remaining_; }
  // The button was clicked since open() (it stays set until close()).
  bool button_clicked() const { return *clicked_; }
  // The overlay's button and root (for tests and keyboard focus); null when closed.
  Button* button() const;
  GameObject* root() const;

 private:
  void refresh_text();

  Ref<GameObject> root_;
  Ref<Text> countdown_;
  Ref<Button> button_;
  float remaining_ = 0.0f;
  std::shared_ptr<bool> clicked_ = std::make_shared<bool>(false);  // shared with the button
};

}  // namespace engine
