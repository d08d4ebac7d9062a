#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// The root of a screen-space UI: it covers the whole screen and is drawn over the 3D view.
// Its descendants are UI elements (each with a UiRect). Layout is in canvas units: at the
// reference resolution one unit is one pixel; at other sizes the canvas scales (see scale()).
// Canvases draw in ascending sort_order (creation order on ties); a later canvas is on top.
// A Canvas on an object below another canvas starts a canvas of its own (drawn by its own order).
// A disabled canvas, or one on an inactive object, is neither drawn nor hit.
class Canvas : public Behaviour {
 public:
  // Expand: the smaller of the width and height scales, so the whole reference area fits.
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };

  int sort_order = 0;
  ScaleMode scale_mode = ScaleMode::ScaleWithScreenSize;
  Vec2 reference_resolution{1280.0f, 720.0f};  // [Limit: > 0]
  // ScaleWithScreenSize: 0 matches the width, 1 the height; values between blend the two
  // scales geometrically (0.5 is the geometric mean).
  float match_width_or_height = 1.0f;
  float scale_factor = 1.0f;  // ConstantPixelSize: pixels per canvas unit

  // Pixels per canvas unit at the current screen size (Input::screen_size()).
  float scale() const;
  // The whole screen.
  ScreenRect screen_rect() const;
  // Pixels per canvas unit of a canvas at `screen` size (for layout code and tests).
  float scale_for(Vec2 screen) const;

  // Makes sure the UiService runs (it routes pointers to this canvas's elements).
  void awake() override;
};

}  // namespace engine
