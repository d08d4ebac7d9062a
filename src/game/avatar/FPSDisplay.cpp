/*
 * Keeps a running average of the frame time in update and draws it as one line of text in on_gui.
 */
#include "game/avatar/FPSDisplay.h"

#include <cstdio>

#include "engine/ui/Gui.h"

std::string FPSDisplay::Text() const {
  const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
  return text;
}

void FPSDisplay::update() { deltaTime += (engine::Time::unscaled_dt() - deltaTime) * 0.1f; }

void FPSDisplay::on_gui() {
  engine::Vec2 screen = engine::gui::screen_size();
  const int w = static_cast<int>(screen.x);
  const int h = static_cast<int>(screen.y);
  // Integer division: a height of 1080 gives 21, and one below 50 gives 0, for which the font size
  // falls back to 1.
  const int line = h * 2 / 100;
  engine::GuiStyle style;
  style.alignment = engine::TextAnchor::UpperLeft;
  style.font_size = line > 0 ? line : 1;
  style.color = engine::Vec4(0.0f, 0.0f, 0.5f, 1.0f);
  engine::gui::label({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(line)}, Text(), style);
}
