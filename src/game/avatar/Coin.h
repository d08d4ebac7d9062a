#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Collider;
}

// A spinning coin: it turns about its own x axis, and the first time something tagged "Player"
// enters its trigger it adds 10 to the saved coin total (saved at once) and hides itself for the
// rest of the scene run.
class Coin : public engine::Behaviour {
 public:
  float coinSpeed = 0.0f;  // degrees per second

  static constexpr int kValue = 10;

  void update() override;
  void on_trigger_enter(engine::Collider& other) override;

 private:
  bool collected_ = false;  // two player colliders can enter in the same step
};
