/*
 * Holds the chosen index apart from the highlight of the open list, so moving the highlight
 * changes nothing until it is submitted. Opening registers this drop-down with the UiService and
 * closing withdraws it. The list's rectangles are not stored: they are worked out from the current
 * options, canvas scale and screen size on each call.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiService.h"

namespace engine {

// Gives 0 for an empty list too, so a caller must still check the size before indexing.
int Dropdown::clamp_index(int index) const {
  int n = static_cast<int>(options.size());
  if (n == 0 || index < 0) return 0;
  return index >= n ? n - 1 : index;
}

void Dropdown::set_value(int index) {
  index = clamp_index(index);
  // Compared after clamping: with 3 options and value 2, set_value(9) clamps to 2 and notifies
  // nobody.
  bool changed = index != value_;
  value_ = index;
  refresh_shown_value();
  if (changed) on_value_changed.invoke(value_);
}

void Dropdown::set_value_without_notify(int index) {
  value_ = clamp_index(index);
  refresh_shown_value();
}

void Dropdown::add_options(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  refresh_shown_value();
}

void Dropdown::clear_options() {
  options.clear();
  value_ = 0;
  refresh_shown_value();
}

void Dropdown::refresh_shown_value() {
  Text* caption = caption_text.get();
  if (!caption) return;
  int i = clamp_index(value_);
  caption->text = i < static_cast<int>(options.size()) ? options[static_cast<size_t>(i)] : std::string();
}

void Dropdown::show_list() {
  if (expanded_ || !is_active_and_enabled() || options.empty()) return;
  expanded_ = true;
  highlighted_ = clamp_index(value_);
  world().service<UiService>().set_open_dropdown(this);
}

void Dropdown::hide_list() {
  if (!expanded_) return;
  expanded_ = false;
  UiService& ui = world().service<UiService>();
  // Clears the slot only while it still holds this drop-down, so another one's open list stays
  // registered.
  if (ui.open_dropdown() == this) ui.set_open_dropdown(nullptr);
}

ScreenRect Dropdown::list_rect() const {
  if (!expanded_) return {};
  ScreenRect r = ui_screen_rect(game_object());
  Canvas* c = ui_canvas_of(game_object());
  // item_height is in canvas units but the rectangle is in pixels, hence the scale.
  float h = item_height * (c ? c->scale() : 1.0f);
  float total = h * static_cast<float>(options.size());
  // With a 720 pixel high screen, a drop-down at y 640 of height 48 and a 144 pixel list, 688 +
  // 144 passes the bottom, so the list starts at 496.
  float y = r.y + r.height;
  // No room below but room above: open upwards.
  if (y + total > Input::screen_size().y && r.y - total >= 0.0f) y = r.y - total;
  return {r.x, y, r.width, total};
}

std::vector<ScreenRect> Dropdown::item_rects() const {
  std::vector<ScreenRect> out;
  if (!expanded_ || options.empty()) return out;
  ScreenRect list = list_rect();
  float h = list.height / static_cast<float>(options.size());
  for (size_t i = 0; i < options.size(); ++i) out.push_back({list.x, list.y + h * static_cast<float>(i), list.width, h});
  return out;
}

int Dropdown::item_at(Vec2 p) const {
  std::vector<ScreenRect> items = item_rects();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].contains(p)) return static_cast<int>(i);
  return -1;
}

void Dropdown::awake() { refresh_shown_value(); }

void Dropdown::on_disable() { hide_list(); }

void Dropdown::on_pointer_up(const PointerEvent& e, bool over) {
  if (over && interactable) show_list();
}

bool Dropdown::on_submit() {
  if (!navigable()) return false;
  if (!expanded_) {
    show_list();
    return expanded_;
  }
  // The list closes before the value is set, so listeners of on_value_changed already see it
  // closed.
  int pick = highlighted_;
  hide_list();
  set_value(pick);
  return true;
}

bool Dropdown::on_move(MoveDirection direction) {
  if (!expanded_) return false;
  int n = static_cast<int>(options.size());
  if (direction == MoveDirection::Up) highlighted_ = std::max(0, highlighted_ - 1);
  if (direction == MoveDirection::Down) highlighted_ = std::min(n - 1, highlighted_ + 1);
  return true;  // Left/Right do nothing while the list is open
}

bool Dropdown::on_cancel() {
  if (!expanded_) return false;
  hide_list();
  return true;
}

}  // namespace engine
