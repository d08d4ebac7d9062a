#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

// A fade is data: where it starts, where it goes, when it began and on which clock. The value
// is computed when asked, so pausing (time scale 0) holds a scaled fade with no per-frame work.
namespace {
double clock_now(const World& w, bool realtime) { return realtime ? w.realtime() : w.time(); }
}  // namespace

void Graphic::cross_fade_alpha(float alpha, float seconds, bool ignore_time_scale) {
  if (!std::isfinite(alpha)) alpha = 0.0f;
  fade_from_ = fade_alpha();
  fade_to_ = alpha;
  fade_realtime_ = ignore_time_scale;
  fade_seconds_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  fade_start_ = clock_now(world(), fade_realtime_);
}

float Graphic::fade_alpha() const {
  if (fade_seconds_ <= 0.0f) return fade_to_;
  double elapsed = clock_now(world(), fade_realtime_) - fade_start_;
  if (elapsed >= fade_seconds_) return fade_to_;
  if (elapsed <= 0.0) return fade_from_;
  return lerp(fade_from_, fade_to_, static_cast<float>(elapsed / fade_seconds_));
}

bool Graphic::fading() const {
  return fade_seconds_ > 0.0f && clock_now(world(), fade_realtime_) - fade_start_ < fade_seconds_;
}

float Graphic::drawn_alpha() const { return color.a * clamp01(fade_alpha()); }

}  // namespace engine
