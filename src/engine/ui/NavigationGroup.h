#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class Selectable;

// Marks a panel whose selectables are reached by keyboard, d-pad and stick (see UiNavigation).
// The topmost active group in pointer-hit order owns the focus; focus moves among the
// navigable selectables whose nearest group is that one.
//
// Usage (a prompt with Yes and No):
//   auto& group = prompt.add_component<NavigationGroup>();
//   group.first_selected = yes_button;
//   group.cancel_button = no_button;   // Esc, the back key and pad B click it
//   group.modal = true;                 // pointers outside the prompt reach nothing
class NavigationGroup : public Behaviour {
 public:
  // [opt] Focused when the group takes the focus and remembers nothing valid; empty: the first
  // navigable selectable in reading order.
  Ref<Selectable> first_selected;
  // [opt] Clicked by Esc / back / pad B while this group owns the focus (the back press is then
  // consumed); empty: back is left to the game.
  Ref<Button> cancel_button;
  // A modal group takes every pointer press outside its own objects while it is active (they
  // hit nothing behind it).
  bool modal = false;

  // The selectable focused last while this group owned the focus (where focus returns when the
  // group owns it again), or null.
  Selectable* last_selected() const { return last_selected_.get(); }

  void awake() override;  // makes sure the UiNavigation service runs

 private:
  friend class UiNavigation;
  Ref<Selectable> last_selected_;
};

}  // namespace engine
