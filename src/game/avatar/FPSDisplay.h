#pragma once
#include <string>

#include "engine/core/Engine.h"

// A frame-time overlay for development: the smoothed real frame time in milliseconds and the
// frame rate it makes, drawn top left in a line 2 % of the screen high.
class FPSDisplay : public engine::Behaviour {
 public:
  float deltaTime = 0.0f;  // smoothed unscaled frame time, seconds

  // "16.7 ms (60 fps)"; a smoothed time of 0 shows "0.0 ms (0 fps)".
  std::string Text() const;

  void update() override;
  void on_gui() override;
};
