#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Colour tints of a selectable's target graphic by state (multiplied into the graphic's colour).
struct ColorBlock {
  Vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  Vec4 selected{1.15f, 1.12f, 1.05f, 1.0f};  // focused by keyboard or pad
  Vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable;

// A direction of keyboard, d-pad or stick navigation (screen directions: Up is y < 0).
enum class MoveDirection { Up, Down, Left, Right };

// How the arrow keys, the d-pad and the stick leave a focused selectable (UiNavigation):
//   Automatic: to the nearest navigable selectable of the same group in that direction;
//   Explicit:  to the one named for that direction (none named: stay);
//   None:      arrows neither leave nor reach it (Tab still does).
struct Navigation {
  enum class Mode { Automatic, Explicit, None };
  Mode mode = Mode::Automatic;
  Ref<Selectable> up, down, left, right;  // Explicit only [opt]
};

// Base of Button, Toggle, Slider and Dropdown: the interactable flag, the state tint, and the
// keyboard focus (see UiNavigation and NavigationGroup).
class Selectable : public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Selected, Pressed, Disabled };

  bool interactable = true;
  ColorBlock colors;
  Navigation navigation;
  // [opt] The graphic tinted by state; empty: the first Graphic on this object.
  Ref<Graphic> target_graphic;

  bool accepts_pointer() const override { return interactable; }
  // Pressed over Selected (keyboard focus shown) over Highlighted (mouse over).
  State state() const;
  // Has the keyboard focus and the focus is shown (a navigation key was used since the last
  // pointer press).
  bool selected() const { return selected_; }
  // Active, enabled and interactable: focus can rest on it.
  bool navigable() const { return is_active_and_enabled() && interactable; }

  // Keyboard and pad actions on the focused selectable (UiNavigation calls them). Each
  // returns whether it used the action; an unused move navigates, an unused cancel goes to the
  // group's cancel button.
  virtual bool on_submit() { return false; }
  virtual bool on_move(MoveDirection direction) { return false; }
  virtual bool on_cancel() { return false; }
  Vec4 tint() const;
  // The graphic that `tint()` applies to (target_graphic, or the first on this object), or null.
  Graphic* tinted_graphic() const;

 private:
  friend class UiNavigation;
  bool selected_ = false;
};

}  // namespace engine
