#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// Makes the Light on its object flicker like a failing bulb: the intensity wanders around the
// value it had at start, with short dips now and then. Deterministic for a seed, in scaled time.
class LightFlicker : public Behaviour {
 public:
  uint32_t seed = 1;
  float depth = 0.35f;       // fraction of the intensity the wander can take away [0..1]
  float dip_chance = 0.04f;  // chance per 0.1 s of a short dip to near dark

  void start() override;
  void update() override;

 private:
  float base_ = 1.0f;
  float t_ = 0.0f;
};

}  // namespace engine
