#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// A value between min_value and max_value set by dragging along the slider's rect: a press
// jumps to the pointer, a drag follows it. The fill and the handle (both optional) show the
// value: the fill's anchors cover the part below the value, the handle's anchors sit at it.
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  Ref<UiRect> fill_rect;    // [opt] e.g. a coloured Image stretched by the value
  Ref<UiRect> handle_rect;  // [opt] the knob
  UiEvent<float> on_value_changed;

  float min_value() const { return min_; }
  float max_value() const { return max_; }
  // Sets the range (max below min is taken as min) and keeps the value inside it.
  void set_range(float min_value, float max_value);
  bool whole_numbers() const { return whole_; }
  void set_whole_numbers(bool whole);

  float value() const { return value_; }
  // Clamped to the range and rounded when whole_numbers; runs on_value_changed on a change.
  void set_value(float value);
  void set_value_without_notify(float value);
  // The value as a fraction 0..1 of the range (0 when the range is empty).
  float normalized_value() const;
  void set_normalized_value(float t);

  void awake() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  // Arrows along the slider's axis step the value by a tenth of the range (at least 1 with
  // whole numbers); other directions navigate.
  bool on_move(MoveDirection direction) override;

 private:
  float sanitize(float v) const;
  void set(float v, bool notify);
  void set_from_pointer(Vec2 position);
  void update_visuals();

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool whole_ = false;
};

}  // namespace engine
