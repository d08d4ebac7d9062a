#pragma once
#include "engine/core/Engine.h"

namespace engine {
class RigidBody;
}

// A rigid-body first-person mover with its own gravity, on a body object that carries a
// RigidBody and a solid collider (give the collider friction 0, or the floor drags it and walls
// hold it). The view object (`LookTransform`, usually a child camera) gives the walking
// directions; the axes "Horizontal" and "Vertical" walk, the button "Jump" jumps.
//
// Every physics step, before the simulation: a ray along `Gravity` from the body's position tells
// whether it stands on something within `GroundHeight`; the body turns `RotationRate` of the way
// to upright against `Gravity`; the velocity is steered towards the stick's (at most
// `GroundControl` per step on the ground, `AirControl` in the air, the local up part replaced by
// the jump); then `Gravity` pulls. A jump press is kept from the frame that saw it to the next
// physics step, which always clears it: a press in the air is dropped, not kept for landing.
class PlayerMovement : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> LookTransform;  // the view: its right and forward give the walking directions
  engine::Vec3 Gravity{0.0f, -9.81f, 0.0f};       // m/s², also "down" for the ground test and the upright turn
  float RotationRate = 0.1f;   // fraction of the way to upright per physics step [0..1]
  float Velocity = 8.0f;       // walking speed at full stick, m/s
  float GroundControl = 1.0f;  // largest velocity change per physics step on the ground, m/s
  float AirControl = 0.2f;     // largest velocity change per physics step in the air, m/s
  float JumpVelocity = 5.0f;   // upward speed a jump gives, m/s
  float GroundHeight = 1.1f;   // length of the ground ray from the body's position [> 0]
  bool jump = false;           // jump request, latched from a frame to the next physics step

  // Whether the last physics step found ground.
  bool grounded() const { return grounded_; }

  void start() override;
  void update() override;
  void fixed_update() override;

 private:
  // The rotation that stands the body upright against `down` (unit), keeping its heading as
  // well as it can; the current rotation when there is no heading to keep.
  engine::Quat UprightTarget(engine::Vec3 down) const;

  engine::Ref<engine::RigidBody> body;
  bool grounded_ = false;
  bool bodyMissingLogged = false;
  bool lookMissingLogged = false;
  bool gravityZeroLogged = false;
};
