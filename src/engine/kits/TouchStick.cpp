/*
 * Turns one finger's offset from the rect's centre into two virtual axis values. Pointer events
 * lead to drive while the finger is held and to release at the end; both write through apply,
 * which keeps `value_` and the axes equal.
 */
#include "engine/kits/TouchStick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void TouchStick::set_shown(bool shown) {
  shown_ = shown;
  for (Graphic* g : game_object().get_components_in_children<Graphic>(true)) g->set_enabled(shown);
}

// Graphics added by the builder after set_shown(false) are hidden too.
void TouchStick::start() {
  if (!shown_) set_shown(false);
}

void TouchStick::on_disable() { release(); }

void TouchStick::on_pointer_down(const PointerEvent& e) {
  // A second finger going down takes the stick over; the first one's drags and lift are then
  // ignored.
  holding_ = true;
  pointer_ = e.pointer_id;
  drive(e.position);
}

void TouchStick::on_pointer_drag(const PointerEvent& e) {
  if (holding_ && e.pointer_id == pointer_) drive(e.position);
}

void TouchStick::on_pointer_up(const PointerEvent& e, bool over) {
  if (e.pointer_id == pointer_) release();
}

void TouchStick::on_pointer_cancel() { release(); }

void TouchStick::drive(Vec2 position) {
  ScreenRect r = ui_screen_rect(game_object());
  Canvas* canvas = ui_canvas_of(game_object());
  float scale = canvas ? canvas->scale() : 1.0f;
  // With `radius` 100 and a canvas scale of 1.5, full deflection is 150 screen units.
  float full = radius > 0.0f ? radius * scale : std::min(r.width, r.height) * 0.5f;
  if (full <= 0.0f) return;
  Vec2 offset = (position - r.center()) / full;
  Vec2 v(offset.x, -offset.y);  // axes: y up
  float len = glm::length(v);
  if (len > 1.0f) {
    v /= len;
    len = 1.0f;
  }
  // Kept below 1 so that the rescaling cannot divide by 0.
  float dz = std::clamp(dead_zone, 0.0f, 0.99f);
  if (len <= dz) {
    v = Vec2(0.0f);
  } else if (dz > 0.0f) {
    // With a dead zone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5, so output rises from 0
    // without a jump.
    v = v / len * ((len - dz) / (1.0f - dz));
  }
  apply(v);
  if (UiRect* k = knob.get()) {
    Vec2 d(v.x, -v.y);
    k->anchored_position = d * (full / scale);
  }
}

void TouchStick::release() {
  // An idle stick leaves the axes alone, so disabling it does not overwrite a value set elsewhere.
  bool was = holding_ || value_ != Vec2(0.0f);
  holding_ = false;
  if (UiRect* k = knob.get()) k->anchored_position = Vec2(0.0f);
  if (was) apply(Vec2(0.0f));
}

void TouchStick::apply(Vec2 value) {
  value_ = value;
  Input::set_virtual_axis(horizontal_axis, value.x);
  Input::set_virtual_axis(vertical_axis, value.y);
}

}  // namespace engine
