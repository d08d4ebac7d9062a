#pragma once
#include "engine/core/Engine.h"

// Throws the rigid bodies around it apart once, 0.01 s (scaled) after it starts: every collider
// within `radius` whose own object has a rigid body gives that body the physics engine's explosion
// impulse (strength `power`, centre this object's position, range `radius`, upward modifier
// `upforce`). A body reached through several colliders gets one impulse per collider.
class ExploreBody : public engine::Behaviour {
 public:
  float radius = 20.0f;   // world units
  float power = 20.0f;    // N·s at the centre
  float upforce = 10.0f;  // upward modifier, world units

  static constexpr float kDelay = 0.01f;

  void start() override;
  // The burst itself (called by the delayed call).
  void Explode();
};
