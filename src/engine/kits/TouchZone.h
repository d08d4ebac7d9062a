#pragma once
#include <string>

#include "engine/input/Key.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// An on-screen touch zone that emulates a key (and optionally a named button) while a finger
// holds it: a UI element (UiRect in a canvas) whose whole rect takes touches. The key is held
// (Input::set_virtual_key) from the press until the finger lifts, wherever it moves.
//   - Shown (set_shown): its graphics, on its object and children, are drawn. A hidden zone still
//     takes touches while enabled.
//   - Enabled (Component::set_enabled): a disabled zone emulates nothing and takes no touches;
//     disabling or deactivating it while held lets its key go.
// Input applies virtual values at the next frame's start.
class TouchZone : public PointerHandler {
 public:
  int index = 0;      // its number among the zones of its TouchControls
  Key key = Key::E;   // the key it holds
  std::string button; // [opt] a named button held too ("" for none)

  bool held() const { return holding_; }
  bool shown() const { return shown_; }
  void set_shown(bool shown);

  bool hit_area() const override { return true; }
  void start() override;
  void on_disable() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e, bool over) override;
  void on_pointer_cancel() override;

 private:
  void set_held(bool held);
  bool holding_ = false;
  bool shown_ = true;
};

}  // namespace engine
