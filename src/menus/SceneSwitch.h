#pragma once
#include "engine/core/Engine.h"

// Loads the scene at build position 1 `time` seconds (game time) after it starts.
class SceneSwitch : public engine::Behaviour {
 public:
  int time = 0;  // seconds

  void start() override;
  void Switch();
};
