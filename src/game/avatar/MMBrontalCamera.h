#pragma once
#include "engine/core/Engine.h"

// A showcase camera: every frame it circles `PlayerOBJ` about the world up axis through the
// model's position, turning its position and its facing by `speed` × frame time degrees (its
// distance and height stay).
class MMBrontalCamera : public engine::Behaviour {
 public:
  float speed = 0.0f;                          // degrees per second; positive turns +Z towards +X
  engine::Ref<engine::GameObject> PlayerOBJ;  // the model circled

  void update() override;

 private:
  bool targetMissingLogged = false;
};
