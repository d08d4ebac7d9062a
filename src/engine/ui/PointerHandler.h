#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UiService;

// One pointer as the UI reports it to a handler. Screen pixels, top-left origin, y down.
struct PointerEvent {
  int pointer_id = 0;         // Input pointer id (kMousePointerId for the mouse)
  Vec2 position{0.0f};        // where the pointer is now
  Vec2 delta{0.0f};           // movement since the previous frame
  Vec2 press_position{0.0f};  // where it went down
};

// Base of the components that take pointers: Button, Toggle, Slider, Dropdown and the
// touch-controls kit's stick and zones. The UiService hit-tests each new pointer against the
// UI; the topmost element hit hands the pointer to the nearest enabled handler on it or its
// parents, which gets on_pointer_down, then on_pointer_drag each frame it moves, then
// on_pointer_up when it lifts. The pointer stays with that handler until it lifts, wherever it
// moves. A handler that is disabled or deactivated while pressed gets on_pointer_cancel and no
// up. Events arrive at the start of a frame, before any update.
class PointerHandler : public Behaviour {
 public:
  // Whether presses reach this handler now (Selectable: interactable). A handler that does not
  // accept them still takes the pointer, so what is behind it gets nothing.
  virtual bool accepts_pointer() const { return true; }
  // True for invisible touch areas: the handler's own rect is hit even with no raycast-target
  // graphic on its object.
  virtual bool hit_area() const { return false; }
  // True for scrolling lists: a press that went to a handler inside this one is handed over
  // (the inner one gets on_pointer_cancel, this one a down and the drags) once it has moved
  // far enough to be a drag (ScrollRect::kDragThreshold pixels).
  virtual bool takes_child_drags() const { return false; }

  virtual void on_pointer_down(const PointerEvent& e) {}
  virtual void on_pointer_drag(const PointerEvent& e) {}
  // `over`: the pointer lifted over this handler (the topmost handler there is this one).
  virtual void on_pointer_up(const PointerEvent& e, bool over) {}
  virtual void on_pointer_cancel() {}

  // A pointer went down on this handler and has not lifted.
  bool pressed() const { return presses_ > 0; }
  // The mouse is over this handler (no button needed). Touches never hover.
  bool hovered() const { return hovered_; }

 private:
  friend class UiService;
  int presses_ = 0;
  bool hovered_ = false;
};

}  // namespace engine
