/*
 * Walks the children once with a running y that starts at the top padding, and places each one
 * from it. The final y, plus the bottom padding, becomes the element's own height when fit_height
 * is set.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void VerticalLayoutGroup::rebuild() {
  Transform& t = game_object().transform();
  float y = padding_top;
  bool first = true;
  for (int i = 0; i < t.child_count(); ++i) {
    GameObject& child = t.child(i).game_object();
    if (!child.active_self() || child.pending_destroy()) continue;
    UiRect* r = child.get_component<UiRect>();
    if (!r) continue;
    if (!first) y += spacing;
    first = false;
    float h = r->size_delta.y;
    r->anchor_min = Vec2(0.0f, 0.0f);
    r->anchor_max = Vec2(1.0f, 0.0f);
    r->pivot = Vec2(0.5f, 0.0f);
    // Paddings of 10 left and 4 right move the centre by 3 and narrow the child by 14, which
    // leaves exactly those margins.
    r->anchored_position = Vec2((padding_left - padding_right) * 0.5f, y);
    r->size_delta = Vec2(-(padding_left + padding_right), h);
    y += h;
  }
  y += padding_bottom;
  if (fit_height)
    if (UiRect* self = get_component<UiRect>()) {
      float anchored = 0.0f;
      if (const Transform* p = t.parent())
        if (const UiRect* parent = p->game_object().get_component<UiRect>())
          anchored = (self->anchor_max.y - self->anchor_min.y) * parent->size().y;
      // size_delta comes on top of the height the anchors span: a stack of 260 with anchors
      // spanning 200 gives 60.
      self->size_delta.y = y - anchored;
    }
}

}  // namespace engine
