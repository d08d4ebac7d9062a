#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

// The loading bar into the game: fills by 0.35 per second of game time and loads "GamePlay" in
// the frame it reaches 1.
class pleaseWait : public engine::Behaviour {
 public:
  static constexpr float kFillPerSecond = 0.35f;
  engine::Ref<engine::Image> LoadingBar;

  void update() override;
};
