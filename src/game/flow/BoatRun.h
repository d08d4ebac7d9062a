#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Collider;
}

// Drives the escape boat: while enabled and `BoatRuns` is set it moves the boat along its own
// forward axis; when a collider tagged "Com" enters the boat's trigger the level is complete
// 10 s later. The component is disabled in the scene until the boat is complete.
class BoatRun : public engine::Behaviour {
 public:
  static constexpr float kLevelCompleteWait = 10.0f;

  // The last BoatRun that started.
  static engine::Ref<BoatRun> Instance;

  float speed = 0.0f;     // units per second
  bool BoatRuns = false;  // moving

  void start() override;
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_destroy() override;
};
