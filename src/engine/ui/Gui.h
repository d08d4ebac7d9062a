#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// Look of an immediate-mode label.
struct GuiStyle {
  int font_size = 14;  // line height in screen pixels [Limit: >= 1]
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = false;
};

// Immediate-mode GUI, called from Component::on_gui. Rectangles are in screen pixels, top-left
// origin, y down, not scaled by any canvas. What is called in a frame is drawn in that frame,
// over every canvas, in call order; nothing carries over to the next frame.
namespace gui {
void label(const ScreenRect& rect, std::string_view text, const GuiStyle& style = {});
// Screen size in the pixels of the GUI (Input::screen_size()).
Vec2 screen_size();
}  // namespace gui

}  // namespace engine
