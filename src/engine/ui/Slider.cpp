/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle. Pointer
 * input, arrow steps and the setters all end in set, which sanitizes the value, updates the
 * visuals and then notifies. Changing the range or the whole-number mode runs the current value
 * through the same path, so it may raise on_value_changed.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::set_range(float min_value, float max_value) {
  if (!std::isfinite(min_value)) min_value = 0.0f;
  if (!std::isfinite(max_value)) max_value = min_value;
  min_ = min_value;
  // max_ never ends up below min_; a reversed range such as 5..2 collapses to 5..5.
  max_ = max_value < min_value ? min_value : max_value;
  set(value_, true);
}

void Slider::set_whole_numbers(bool whole) {
  whole_ = whole;
  set(value_, true);
}

float Slider::sanitize(float v) const {
  if (!std::isfinite(v)) v = min_;
  if (whole_) v = std::round(v);
  // Rounding can leave the range, so whole values go to the nearest whole number inside it: in
  // 0.5..3.5, 0.2 rounds to 0 and becomes 1, while 4 becomes 3.
  if (v < min_) v = whole_ ? std::ceil(min_) : min_;
  if (v > max_) v = whole_ ? std::floor(max_) : max_;
  return v;
}

void Slider::set(float v, bool notify) {
  v = sanitize(v);
  bool changed = v != value_;
  value_ = v;
  // Runs even when the value is unchanged, because a new range moves the fill and handle for the
  // same value. It comes before the event, so listeners find the visuals up to date.
  update_visuals();
  if (changed && notify) on_value_changed.invoke(value_);
}

void Slider::set_value(float value) { set(value, true); }
void Slider::set_value_without_notify(float value) { set(value, false); }

float Slider::normalized_value() const {
  // Also avoids dividing by zero when the range is empty.
  if (max_ <= min_) return 0.0f;
  return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::set_normalized_value(float t) { set_value(lerp(min_, max_, clamp01(t))); }

void Slider::awake() { update_visuals(); }

void Slider::on_pointer_down(const PointerEvent& e) { set_from_pointer(e.position); }
void Slider::on_pointer_drag(const PointerEvent& e) { set_from_pointer(e.position); }

bool Slider::on_move(MoveDirection d) {
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  int sign = 0;
  if (horizontal && (d == MoveDirection::Left || d == MoveDirection::Right)) {
    sign = d == MoveDirection::Right ? 1 : -1;
    if (direction == Direction::RightToLeft) sign = -sign;
  } else if (!horizontal && (d == MoveDirection::Up || d == MoveDirection::Down)) {
    sign = d == MoveDirection::Up ? 1 : -1;
    if (direction == Direction::TopToBottom) sign = -sign;
  }
  if (sign == 0) return false;
  float step = (max_ - min_) * 0.1f;
  // A tenth of 0..3 rounds to 0, which would leave the value stuck, hence the minimum of 1.
  if (whole_) step = std::max(1.0f, std::round(step));
  set_value(value_ + static_cast<float>(sign) * step);
  // The move counts as used even when the value is already at its end, so the focus doesn't leave
  // the slider along its own axis.
  return true;
}

void Slider::set_from_pointer(Vec2 p) {
  ScreenRect r = ui_screen_rect(game_object());
  float t = 0.0f;
  switch (direction) {
    // A rect without extent gives 0 instead of a division by zero. Positions outside the rect are
    // clamped later by set_normalized_value.
    case Direction::LeftToRight: t = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f; break;
    case Direction::RightToLeft: t = r.width > 0.0f ? (r.x + r.width - p.x) / r.width : 0.0f; break;
    case Direction::TopToBottom: t = r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f; break;
    case Direction::BottomToTop: t = r.height > 0.0f ? (r.y + r.height - p.y) / r.height : 0.0f; break;
  }
  set_normalized_value(t);
}

void Slider::update_visuals() {
  float t = normalized_value();
  // Along the slider's axis in the UI's y-down anchors.
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
  int axis = horizontal ? 0 : 1;
  if (UiRect* fill = fill_rect.get()) {
    // With t = 0.25, a reversed slider fills 0.75..1 and puts its handle at 0.75. BottomToTop
    // counts as reversed because anchor y grows downwards.
    fill->anchor_min[axis] = reversed ? 1.0f - t : 0.0f;
    fill->anchor_max[axis] = reversed ? 1.0f : t;
  }
  if (UiRect* handle = handle_rect.get()) {
    float at = reversed ? 1.0f - t : t;
    handle->anchor_min[axis] = at;
    handle->anchor_max[axis] = at;
  }
}

}  // namespace engine
