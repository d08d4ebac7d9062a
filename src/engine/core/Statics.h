#pragma once
#include <functional>

namespace engine {

// Registry of resets for static game state (flags, counters, singletons) that lives for the
// whole run of the app. Tests call reset_all() so that each starts from a fresh process state.
namespace statics {
void on_reset(std::function<void()> reset);
void reset_all();
}  // namespace statics

// Registers a reset function at static-initialisation time. Put it in the .cpp that defines the
// statics, so it is linked whenever the statics are.
struct StaticsReset {
  explicit StaticsReset(std::function<void()> reset) { statics::on_reset(std::move(reset)); }
};

}  // namespace engine

#define HE_CONCAT_INNER(a, b) a##b
#define HE_CONCAT(a, b) HE_CONCAT_INNER(a, b)
// HE_STATICS_RESET({ Foo::flag = false; Foo::Instance = {}; });
#define HE_STATICS_RESET(body) \
  static ::engine::StaticsReset HE_CONCAT(he_statics_reset_, __LINE__)([] body)
