#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/ui/Selectable.h"

namespace engine {

class NavigationGroup;

// Keyboard, d-pad and stick navigation of the UI. Created by the first NavigationGroup; it runs
// each frame after the UI's pointer routing (begin_frame), so clicks come first. It walks the UI
// tree only when the tree changed (a component went live or stopped being so, an object changed
// parent, a canvas changed its sort order) and keeps the owner and its selectables in between;
// rects and reading order are computed only when a key or a caller needs them.
//
// - Owner: the topmost active NavigationGroup in pointer-hit order (canvas order, then later
//   in the hierarchy). No group, no navigation (the game's HUD has none).
// - Focus: one navigable selectable of the owner. When a group takes the focus it goes to the
//   selectable it had last, else its first_selected, else the first in reading order; so a
//   panel that closes hands the focus back to the button that opened it.
// - Tab / Shift+Tab: next / previous in reading order (rows top to bottom, left to right),
//   wrapping. Arrows, d-pad and left stick: the focused selectable's on_move first (a slider
//   steps, an open drop-down moves its highlight), else its Navigation (by geometry by default).
//   A held key repeats after 0.4 s every 0.1 s, in real time (a time scale of 0 does not hold it).
// - Enter / Space / pad A: on_submit of the focused selectable (a button clicks).
// - Esc / back / pad B: on_cancel of the focused selectable (an open drop-down closes), else
//   the owner's cancel_button is clicked; either way the back press is consumed. An owner
//   without a cancel button leaves back to the game.
// - A pointer press on a selectable focuses it and hides the focus ring; a navigation key
//   shows it again (Selectable::selected(), and a ring drawn around the focused rect).
// - A focus moved by a key or by focus(), or shown again by a key, is scrolled wholly into view
//   in the scrolling lists (ScrollRect) around it; a pointer press does not scroll.
class UiNavigation : public Service {
 public:
  static constexpr float kRepeatDelay = 0.4f;   // seconds a key is held before it repeats
  static constexpr float kRepeatInterval = 0.1f;
  static constexpr float kStickThreshold = 0.5f;

  explicit UiNavigation(World& world);
  ~UiNavigation() override;

  void begin_frame() override;
  void scene_unloading() override;

  NavigationGroup* owner() const;
  Selectable* focused() const;
  // Whether the focus is shown (a navigation key was used since the last pointer press).
  bool focus_visible() const;
  // Moves the focus (and the owner's memory) to `s`; nothing when it is not navigable.
  void focus(Selectable* s);

  // The navigable selectables of the owner in reading order (for tests and tools).
  std::vector<Selectable*> reading_order() const;

  struct State;

 private:
  std::unique_ptr<State> s_;
};

}  // namespace engine
