#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;

// The placement of a UI element inside its parent's rectangle (the parent UI element, or the
// canvas, which is the whole screen). Every UI element's object carries one; an object in a
// canvas without a UiRect takes its parent's rectangle whole.
//
// All vectors use the UI's screen convention: x to the right, y DOWN. Anchors and pivot are
// fractions of the parent's rectangle and of this one, (0, 0) the top-left corner, (1, 1) the
// bottom-right. Positions and sizes are in canvas units (scaled by Canvas::scale()).
//   - The anchors mark a box in the parent: from anchor_min to anchor_max. Equal anchors mark a
//     point (a fixed-size element); anchors apart stretch the element with the parent.
//   - size = (anchor box size) + size_delta.
//   - The pivot of this rectangle sits at (the point of the anchor box at `pivot`) +
//     anchored_position.
// Example: a 200 x 80 button 40 units above the bottom centre of the screen:
//   anchor_min = anchor_max = {0.5, 1}; pivot = {0.5, 1}; anchored_position = {0, -40};
//   size_delta = {200, 80}.
// The transform's position, rotation and scale do not move UI elements.
class UiRect : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0.0f, 0.0f};
  Vec2 size_delta{100.0f, 100.0f};

  // The rectangle in screen pixels now (computed through the parents up to the canvas).
  ScreenRect screen_rect() const;
  bool contains(Vec2 screen_point) const { return screen_rect().contains(screen_point); }
  // Size in canvas units.
  Vec2 size() const;
  // The canvas this element is drawn in, or nullptr (then the screen at scale 1 is its parent).
  Canvas* canvas() const;

  // ---- Layout helpers (each returns *this for chaining).
  // A fixed-size element: anchors at one point of the parent, pivot there too, offset by `position`.
  UiRect& place(Vec2 anchor, Vec2 position, Vec2 size);
  // Stretches over the parent, inset by `inset_min` at the top-left and `inset_max` at the
  // bottom-right (canvas units, positive values go inwards).
  UiRect& stretch(Vec2 inset_min = Vec2(0.0f), Vec2 inset_max = Vec2(0.0f));
  // Anchors apart over the parent box [min, max] with no extra size (fractions of the parent).
  UiRect& fill_fraction(Vec2 min, Vec2 max);
  // Edges relative to the anchor box: offset_min = top-left corner, offset_max = bottom-right.
  Vec2 offset_min() const;
  Vec2 offset_max() const;
  void set_offset_min(Vec2 v);
  void set_offset_max(Vec2 v);
};

// The screen rectangle of any object in a canvas (its UiRect's, or its parent's when it has
// none; the whole screen for a canvas or an object outside any canvas).
ScreenRect ui_screen_rect(const GameObject& object);
// The canvas an object belongs to (the nearest Canvas on it or its parents), or nullptr.
Canvas* ui_canvas_of(const GameObject& object);
// Where `rect` lies in a parent rectangle (screen pixels) at `scale` pixels per canvas unit.
ScreenRect ui_place(const UiRect& rect, const ScreenRect& parent, float scale);
// A new UI object with a UiRect under `parent` (an object of a canvas, or the canvas itself).
// Anchors/pivot at the centre, size 100 x 100.
UiRect& ui_element(GameObject& parent, std::string name);

}  // namespace engine
