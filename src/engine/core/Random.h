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

  // The seed last given (or drawn at start) and the numbers drawn since: together they fix the
  // generator's state (for the state hash and replays).
  static uint32_t last_seed();
  static uint64_t draws();
  // Seeds with `seed` and draws `draws` numbers: the state last_seed() and draws() described.
  static void restore(uint32_t seed, uint64_t draws);
};

}  // namespace engine
