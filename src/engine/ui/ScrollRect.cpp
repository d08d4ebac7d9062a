#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {
float scale_of(const GameObject& o) {
  Canvas* c = ui_canvas_of(o);
  return c ? c->scale() : 1.0f;
}
}  // namespace

Vec2 ScrollRect::max_scroll() const {
  const UiRect* c = content.get();
  const UiRect* view = get_component<UiRect>();
  if (!c) return Vec2(0.0f);
  Vec2 view_size = view ? view->size() : Vec2(ui_screen_rect(game_object()).size()) / scale_of(game_object());
  return glm::max(c->size() - view_size, Vec2(0.0f));
}

Vec2 ScrollRect::scroll_position() const {
  const UiRect* c = content.get();
  return c ? -c->anchored_position : Vec2(0.0f);
}

void ScrollRect::set_scroll_position(Vec2 position) {
  UiRect* c = content.get();
  if (!c) return;
  Vec2 limit = max_scroll();
  Vec2 now = scroll_position();
  Vec2 p = glm::clamp(position, Vec2(0.0f), limit);
  // An axis that is switched off ignores the requested value but is still clamped, so content that
  // shrank is pulled back into range there too.
  if (!horizontal) p.x = std::clamp(now.x, 0.0f, limit.x);
  if (!vertical) p.y = std::clamp(now.y, 0.0f, limit.y);
  c->anchored_position = -p;
}

namespace {
// How far (screen pixels) to scroll so that the span [lo, lo + size) lies within [view_lo,
// view_lo + view_size): negative for a span before the view's start, positive for one past its
// end, 0 for one inside; a span too long to fit is lined up with the view's start.
float shift_into(float lo, float size, float view_lo, float view_size) {
  if (lo < view_lo || size >= view_size) return lo - view_lo;
  const float over = lo + size - (view_lo + view_size);
  return over > 0.0f ? over : 0.0f;
}
}  // namespace

void ScrollRect::scroll_into_view(const GameObject& element) {
  if (!content) return;
  const ScreenRect e = ui_screen_rect(element);
  const ScreenRect view = ui_screen_rect(game_object());
  const float scale = scale_of(game_object());
  if (scale <= 0.0f) return;
  Vec2 by(horizontal ? shift_into(e.x, e.width, view.x, view.width) : 0.0f,
          vertical ? shift_into(e.y, e.height, view.y, view.height) : 0.0f);
  if (by == Vec2(0.0f)) return;
  set_scroll_position(scroll_position() + by / scale);
}

void ScrollRect::on_pointer_drag(const PointerEvent& e) {
  // The delta is divided by the canvas scale: at scale 2, a 10 pixel drag scrolls 5 canvas units.
  set_scroll_position(scroll_position() - e.delta / scale_of(game_object()));
}

void ScrollRect::update() {
  Vec2 wheel = Input::mouse_wheel();
  if (wheel == Vec2(0.0f)) return;
  if (!ui_screen_rect(game_object()).contains(Input::mouse_position())) return;
  // Wheel away from the user (y > 0) shows what is above.
  Vec2 step(vertical ? 0.0f : -wheel.y, -wheel.y);
  // Sideways wheel input replaces the value that a horizontal-only list takes from wheel.y.
  if (horizontal && wheel.x != 0.0f) step.x = wheel.x;
  set_scroll_position(scroll_position() + step * scroll_sensitivity);
}

void ScrollRect::late_update() { set_scroll_position(scroll_position()); }

}  // namespace engine
