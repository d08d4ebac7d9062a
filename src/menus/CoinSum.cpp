/*
 * The sum is made in 64 bits, where two int values cannot overflow, and only then compared with
 * the int limits.
 */
#include "menus/CoinSum.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace coin_sum {

int Add(int total, int amount) {
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  constexpr int64_t kMin = std::numeric_limits<int>::min();
  // With a 32-bit int, 2147483600 + 100 gives 2147483700 here and comes back as 2147483647.
  int64_t sum = static_cast<int64_t>(total) + amount;
  if (sum > kMax || sum < kMin) {
    int clamped = static_cast<int>(sum > kMax ? kMax : kMin);
    engine::log_error("Coin total " + std::to_string(total) + " + " + std::to_string(amount) +
                      " is out of range: clamped to " + std::to_string(clamped));
    return clamped;
  }
  return static_cast<int>(sum);
}

}  // namespace coin_sum
