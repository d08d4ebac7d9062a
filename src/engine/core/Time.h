#pragma once
#include <cstdint>

namespace engine {

// Frame time of the current world. dt() is scaled (and is the fixed step inside fixed_update);
// unscaled_dt() is real frame time. time() is scaled game time, realtime() real time since start.
struct Time {
  static float dt();
  static float unscaled_dt();
  static float time_scale();
  static void set_time_scale(float scale);
  static double time();
  static double realtime();
  static float fixed_dt();
  static uint64_t frame_count();
};

}  // namespace engine
