#pragma once
#include <cstdint>

namespace engine {

// The game's random source: one seeded generator for the whole run, reseeded by tests.
class Random {
 public:
  static void seed(uint32_t seed);
  // Uniform integer in [min, max); returns min when max <= min.
  static int range(int min, int max);
  // Uniform float in [min, max].
  static float range(float min, float max);
  // Uniform float in [0, 1].
  static float value();
};

}  // namespace engine
