#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A scrolling viewport: put it on the viewport element and point `content` at a child element
// anchored to the viewport's top-left corner (pivot (0, 0)), typically laid out by a
// VerticalLayoutGroup. The viewport clips what its descendants draw and where pointers hit them.
// Dragging anywhere in it (on an entry's button too, once the pointer has moved kDragThreshold
// pixels) and the mouse wheel over it move the content; the position is always clamped so that
// the content never leaves a gap at its top or bottom edge (content smaller than the viewport
// stays at the top).
class ScrollRect : public PointerHandler {
 public:
  static constexpr float kDragThreshold = 8.0f;  // pixels a press moves before the list takes it

  Ref<UiRect> content;
  bool horizontal = false;
  bool vertical = true;
  bool clip_content = true;
  float scroll_sensitivity = 40.0f;  // canvas units per wheel step

  // How far the content is scrolled, in canvas units: (0, 0) at the top-left, growing as the
  // content moves up and left.
  Vec2 scroll_position() const;
  void set_scroll_position(Vec2 position);
  // The largest scroll position along each axis (0 when the content fits).
  Vec2 max_scroll() const;
  // Scrolls (along the axes it scrolls) the least that brings `element`, an object of the
  // content, wholly into the viewport; an element larger than the viewport shows its top-left
  // edge. Nothing when it is already wholly seen, or as far as the scroll limits allow.
  void scroll_into_view(const GameObject& element);

  bool takes_child_drags() const override { return true; }
  void on_pointer_drag(const PointerEvent& e) override;
  void update() override;
  void late_update() override;  // re-clamps after the content changed size
};

}  // namespace engine
