#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Base of the drawn UI elements (Image, Text): a colour, a fade multiplier and whether pointers
// hit it. A graphic is drawn and hit only while it is enabled and its object is active in the
// hierarchy under an enabled canvas.
class Graphic : public Behaviour {
 public:
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA 0..1, straight alpha
  // Pointers that land on this graphic are taken by the UI (they reach the Button, Slider, ...
  // on this object or its nearest parent that has one, and do not turn the view). A graphic
  // faded out completely (fade_alpha() <= 0) is not hit; colour alpha does not matter, so a
  // fully transparent colour makes an invisible hit area.
  bool raycast_target = true;

  // Fades the fade multiplier from its current value to `alpha` over `seconds` (0 or less: at
  // once). With ignore_time_scale the fade runs in real time, else in scaled game time (a time
  // scale of 0 holds it). A new fade replaces the running one and starts from where that one
  // had got to. `alpha` may exceed 1: the multiplier draws clamped to 0..1, so a fade to 3 over
  // 3 s is opaque after 1 s (from 0).
  void cross_fade_alpha(float alpha, float seconds, bool ignore_time_scale);
  // Sets the multiplier at once (ends a running fade).
  void set_fade_alpha(float alpha) { cross_fade_alpha(alpha, 0.0f, true); }
  // The multiplier now, unclamped (1 until a fade is made).
  float fade_alpha() const;
  bool fading() const;
  // What is drawn: color.a × clamp01(fade_alpha()).
  float drawn_alpha() const;

 private:
  float fade_from_ = 1.0f;
  float fade_to_ = 1.0f;
  double fade_start_ = 0.0;
  float fade_seconds_ = 0.0f;
  bool fade_realtime_ = true;
};

}  // namespace engine
