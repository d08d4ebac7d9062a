#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

// The splash bar: fills by 0.3 per second of game time, then loads "MainMenu".
class SplashScreen : public engine::Behaviour {
 public:
  static constexpr float kFillPerSecond = 0.3f;
  engine::Ref<engine::Image> fillBar;  // fill amount 0..1, starts where the scene set it

  void update() override;
};
