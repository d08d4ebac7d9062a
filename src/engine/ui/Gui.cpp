/*
 * Forwards immediate-mode labels to the world's UiService and takes the screen size straight from
 * Input.
 */
#include "engine/ui/Gui.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiService.h"

namespace engine::gui {

void label(const ScreenRect& rect, std::string_view text, const GuiStyle& style) {
  World::get().service<UiService>().add_label(rect, text, style);
}

Vec2 screen_size() { return Input::screen_size(); }

}  // namespace engine::gui
