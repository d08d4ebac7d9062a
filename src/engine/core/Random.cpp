/*
 * Draws every number from one shared generator, seeded from the random device on first use, so a
 * call to seed makes the draws after it repeatable.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& generator() {
  static std::mt19937 gen(std::random_device{}());
  return gen;
}
}  // namespace

void Random::seed(uint32_t seed) { generator().seed(seed); }

int Random::range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(generator());
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(generator());
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
