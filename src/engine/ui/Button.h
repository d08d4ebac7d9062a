#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// A clickable element. A click is a pointer that went down on the button and lifts over it
// again; on_click then runs its listeners (in the order added). Nothing happens while the
// button is not interactable, disabled or on an inactive object.
class Button : public Selectable {
 public:
  UiEvent<> on_click;

  // Clicks the button from code (tests, keyboard shortcuts): runs on_click if the button is
  // active, enabled and interactable. Returns whether it ran.
  bool click();

  void on_pointer_up(const PointerEvent& e, bool over) override;
  bool on_submit() override { return click(); }
};

}  // namespace engine
