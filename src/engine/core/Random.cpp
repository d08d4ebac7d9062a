#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
// The generator with its seed and the count of numbers drawn since: the two together fix its
// state, so they stand for it in the state hash (the 624 words of the state itself are costly
// to read).
struct CountedGenerator {
  using result_type = std::mt19937::result_type;
  static constexpr result_type min() { return std::mt19937::min(); }
  static constexpr result_type max() { return std::mt19937::max(); }
  result_type operator()() {
    ++draws;
    return gen();
  }
  void seed(uint32_t s) {
    gen.seed(s);
    seeded = s;
    draws = 0;
  }
  std::mt19937 gen;
  uint32_t seeded = 0;
  uint64_t draws = 0;
};

CountedGenerator& generator() {
  static CountedGenerator g = [] {
    CountedGenerator c;
    c.seed(std::random_device{}());
    return c;
  }();
  return g;
}
}  // namespace

void Random::seed(uint32_t seed) { generator().seed(seed); }

void Random::restore(uint32_t seed, uint64_t draws) {
  CountedGenerator& g = generator();
  g.seed(seed);
  g.gen.discard(draws);
  g.draws = draws;
}

uint32_t Random::last_seed() { return generator().seeded; }
uint64_t Random::draws() { return generator().draws; }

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
