/*
 * Collects reset callbacks in a function-local list, which exists from its first use because
 * registrations run during static initialisation, and replays them in registration order.
 */
#include "engine/core/Statics.h"

#include <vector>

namespace engine::statics {
namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void on_reset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_all() {
  for (auto& r : resets()) r();
}

}  // namespace engine::statics
