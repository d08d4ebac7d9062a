#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Image;
}
class PlayerRequests;

// The boat's fuel gauge, on the gauge object that using the gas can on the boat shows. While the
// object is active the gauge fills by a tenth per second of scaled game time (10 s from empty);
// full, it marks the boat as fuelled, shows the game buttons and the stick again and hides
// itself for good. Hidden before it is full and shown again, it goes on from its level.
class FillOilInBoat : public engine::Behaviour {
 public:
  engine::Ref<PlayerRequests> detection;  // the player's Detection
  engine::Ref<engine::GameObject> GPButtons;    // the game buttons
  engine::Ref<engine::GameObject> PlayerStick;  // the movement stick
  engine::Ref<engine::Image> OilFillBarColored;  // [opt] shows the fill, 0..1

  static constexpr float kFillRate = 0.1f;  // per second

  float fill() const { return static_cast<float>(fill_); }

  void start() override;
  void update() override;

 private:
  double fill_ = 0.0;  // summed in double, so that 10 s of frames make exactly full
  bool full_ = false;
};
