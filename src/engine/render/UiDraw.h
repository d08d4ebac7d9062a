#pragma once
// Walks the UI model's draw list and paints it (internal to the renderer).

namespace engine {
class World;
class UiPainter;
namespace ui_draw {
// The frame's UI (canvases, the open drop-down list, immediate-mode labels) in draw order,
// scaled from the UI's screen onto a width x height target.
void draw_list(World& world, UiPainter& painter, int width, int height);
}  // namespace ui_draw
}  // namespace engine
