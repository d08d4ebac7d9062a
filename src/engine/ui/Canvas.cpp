/*
 * Turns the screen size into pixels per canvas unit, with 1 as the fallback for unusable sizes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiService.h"

namespace engine {

float Canvas::scale_for(Vec2 screen) const {
  if (scale_mode == ScaleMode::ConstantPixelSize) return scale_factor > 0.0f ? scale_factor : 1.0f;
  if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  if (scale_mode == ScaleMode::Expand)
    return std::min(screen.x / reference_resolution.x, screen.y / reference_resolution.y);
  float m = clamp01(match_width_or_height);
  // Blending the logarithms makes the mix geometric: at twice the reference width and half its
  // height, m = 0.5 blends 1 and -1 to 0, which gives a scale of 1.
  float log_w = std::log2(screen.x / reference_resolution.x);
  float log_h = std::log2(screen.y / reference_resolution.y);
  return std::exp2(lerp(log_w, log_h, m));
}

void Canvas::awake() { world().service<UiService>(); }

float Canvas::scale() const { return scale_for(Input::screen_size()); }

ScreenRect Canvas::screen_rect() const {
  Vec2 s = Input::screen_size();
  return {0.0f, 0.0f, s.x, s.y};
}

}  // namespace engine
