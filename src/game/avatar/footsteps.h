#pragma once
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
class CharacterController;
}  // namespace engine

// Footstep sounds of the player's character controller: while the controller moves faster than
// 0.2 m/s, `a` plays its clip from the start whenever it is silent and the pause since the last
// step is over. The pause is a countdown from 1 that loses the physics step length (0.02) once
// per frame, so the pace follows the frame rate: one step every 50 frames, whatever their length.
class footsteps : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> a;                   // plays the footstep clip (its `clip`)
  engine::Ref<engine::CharacterController> controller;  // of this object, taken at start
  float footstepTime = 0.0f;                            // countdown to the next step, s

  void start() override;
  void update() override;

 private:
  bool controllerMissingLogged = false;
  bool sourceMissingLogged = false;
};
