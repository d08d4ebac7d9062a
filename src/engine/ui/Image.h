#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// A picture (or a flat rectangle when it has no sprite) stretched over its UiRect and tinted by
// `color`. With a fill method it shows only the part given by the fill amount:
//   Horizontal: from the left edge (fill_origin 0) or the right edge (1);
//   Vertical:   from the bottom edge (fill_origin 0) or the top edge (1);
//   Radial360:  a pie that starts at the bottom (fill_origin 0), right (1), top (2) or left (3)
//               and grows clockwise (fill_clockwise) or counter-clockwise.
class Image : public Graphic {
 public:
  SpritePtr sprite;  // [opt] null: a flat rectangle of `color`
  FillMethod fill_method = FillMethod::None;
  int fill_origin = 0;
  bool fill_clockwise = true;
  // Keeps the sprite's width:height inside the rect (centred) instead of stretching it.
  bool preserve_aspect = false;

  float fill_amount() const { return fill_amount_; }
  // Clamped to 0..1 (NaN reads as 0).
  void set_fill_amount(float amount);

 private:
  float fill_amount_ = 1.0f;
};

}  // namespace engine
