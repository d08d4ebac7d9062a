#pragma once
// Small value types shared by the UI components and the draw list.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A rectangle in screen pixels. The UI uses the coordinates of pointer positions (Input):
// origin at the top-left corner of the window, x to the right, y down. (x, y) is the top-left
// corner of the rectangle.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges are inside: a point on the left or top edge hits, and so does one on the right or
  // bottom edge.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const ScreenRect&) const = default;
};

// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// How an Image shows its fill amount (see Image).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A list of callbacks, as on a button's click or a slider's change. Listeners run in the order
// they were added. Invoking runs over a copy of the list: a listener added or removed while the
// event runs takes effect from the next invoke.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for remove_listener (ids start at 1).
  int add_listener(Listener listener) {
    listeners_.push_back({++last_id_, std::move(listener)});
    return last_id_;
  }
  bool remove_listener(int id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
  }
  void remove_all_listeners() { listeners_.clear(); }
  int listener_count() const { return static_cast<int>(listeners_.size()); }

  void invoke(Args... args) const {
    if (listeners_.empty()) return;
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int last_id_ = 0;
};

}  // namespace engine
