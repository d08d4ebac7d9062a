#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Stacks the active children of its element from the top, in child order: each child spans the
// width (less the side padding) and keeps its own height (its UiRect's size_delta.y), `spacing`
// apart. With fit_height the element's own height becomes the stack's (top-anchored elements:
// the content of a ScrollRect). Children being destroyed or inactive take no place, so an entry
// removed this frame leaves the layout at once. Lays out in late_update, or at once by rebuild().
class VerticalLayoutGroup : public Behaviour {
 public:
  float padding_top = 0.0f;
  float padding_bottom = 0.0f;
  float padding_left = 0.0f;
  float padding_right = 0.0f;
  float spacing = 0.0f;
  bool fit_height = true;

  void rebuild();
  void late_update() override { rebuild(); }
};

}  // namespace engine
