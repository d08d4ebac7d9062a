#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// A drop-down list. A click on it opens the list of options below it (above it when there is
// no room below); the list is drawn over all canvases. While it is open, every pointer goes to
// it: lifting over an option picks that option and closes the list, lifting anywhere else just
// closes it. The list also closes when the drop-down is disabled or deactivated.
class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  Ref<Text> caption_text;  // [opt] shows the chosen option's text
  UiEvent<int> on_value_changed;

  // Look of the open list (canvas units and RGBA).
  float item_height = 48.0f;
  int item_font_size = 24;
  Vec4 list_color{0.12f, 0.12f, 0.14f, 0.96f};
  Vec4 item_color{0.2f, 0.2f, 0.23f, 1.0f};
  Vec4 selected_item_color{0.35f, 0.35f, 0.45f, 1.0f};
  Vec4 item_text_color{1.0f, 1.0f, 1.0f, 1.0f};

  int value() const { return value_; }
  // Clamped to the options (0 when there are none); runs on_value_changed when it changes.
  void set_value(int index);
  void set_value_without_notify(int index);
  void add_options(const std::vector<std::string>& more);
  void clear_options();
  // Writes the chosen option's text into caption_text.
  void refresh_shown_value();

  bool is_expanded() const { return expanded_; }
  void show_list();
  void hide_list();
  // Screen rects of the open list (the list's background and one per option); empty when
  // closed.
  ScreenRect list_rect() const;
  std::vector<ScreenRect> item_rects() const;
  // The option under a screen point of the open list, or -1.
  int item_at(Vec2 screen_point) const;

  void awake() override;
  void on_disable() override;
  void on_pointer_up(const PointerEvent& e, bool over) override;
  // Keyboard: submit opens the list (its highlight on the chosen option) or picks the
  // highlighted option; Up/Down move the highlight while it is open; cancel closes it.
  bool on_submit() override;
  bool on_move(MoveDirection direction) override;
  bool on_cancel() override;
  // The option drawn highlighted in the open list (the chosen one when it opens).
  int highlighted() const { return highlighted_; }

 private:
  int clamp_index(int index) const;
  int value_ = 0;
  int highlighted_ = 0;
  bool expanded_ = false;
};

}  // namespace engine
