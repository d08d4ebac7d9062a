#pragma once
#include "engine/core/Engine.h"

namespace scenes {

// Shakes the gamepad when the player is caught: a day is lost (the current day's index goes up)
// or the game-over panel comes up. It only watches; the capture itself is the game's.
class CaptureRumble : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> gameOver;  // [opt] the game-over panel
  float low = 0.8f, high = 1.0f, seconds = 0.6f;

  void start() override;
  void update() override;

 private:
  int day_ = 0;
  bool over_ = false;
};

}  // namespace scenes
