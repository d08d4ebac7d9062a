#pragma once
#include "engine/core/Engine.h"

// A turning showcase: every frame its object swings round `rotationPoint` about the world up
// axis by 20 degrees per second of scaled time.
class showcasecam : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> rotationPoint;

  static constexpr float kDegreesPerSecond = 20.0f;

  void update() override;
};
