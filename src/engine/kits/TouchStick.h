#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

namespace engine {

// The on-screen movement stick: a UI element (it needs a UiRect in a canvas) whose whole rect
// takes touches, visible or not. A finger that goes down inside it drives the virtual axes
// (Input::set_virtual_axis) by its offset from the rect's centre: x to the right and y up, each
// -1..1, the vector's length at most 1 (full deflection at `radius`). The finger keeps the stick
// until it lifts, even outside the rect; lifting, cancelling, disabling or deactivating the
// stick sets both axes back to 0. Input applies virtual values at the next frame's start.
class TouchStick : public PointerHandler {
 public:
  std::string horizontal_axis = "Horizontal";
  std::string vertical_axis = "Vertical";
  // Canvas units of full deflection; 0 or less: half the smaller side of the rect.
  float radius = 0.0f;
  // Deflections shorter than this fraction of full are 0 (the rest is rescaled to 0..1).
  float dead_zone = 0.0f;
  // [opt] The knob, moved (anchored_position) to show the deflection; anchor it at the centre.
  Ref<UiRect> knob;

  // Deflection now: x right, y up, length <= 1.
  Vec2 value() const { return value_; }
  bool held() const { return holding_; }

  // Shown: its graphics (on its object and children) are drawn. A hidden stick still works;
  // disable the component or deactivate its object to stop it.
  bool shown() const { return shown_; }
  void set_shown(bool shown);

  bool hit_area() const override { return true; }
  void start() override;
  void on_disable() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e, bool over) override;
  void on_pointer_cancel() override;

 private:
  void drive(Vec2 position);
  void release();
  void apply(Vec2 value);

  Vec2 value_{0.0f};
  int pointer_ = 0;
  bool holding_ = false;
  bool shown_ = true;
};

}  // namespace engine
