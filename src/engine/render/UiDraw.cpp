/*
 * Turns the UI service's draw list into painter calls in list order, so later items land on top.
 * Each item sets its clip and then becomes text, a radial fan of triangles or a plain quad, with
 * positions scaled from UI screen units to target pixels. The painter only queues this geometry,
 * so the call belongs between its begin() and end().
 */
#include "engine/render/UiDraw.h"

#include "engine/core/World.h"
#include "engine/render/UiPainter.h"

#include "engine/ui/UiService.h"

namespace engine::ui_draw {

namespace {

// Relies on the anchors counting row by row, three to a row: value 5 gives horizontal 2 (right)
// and vertical 1 (middle).
TextAlign align_of(TextAnchor a) {
  int i = static_cast<int>(a);
  return TextAlign{i % 3, i / 3};
}

}  // namespace

void draw_list(World& world, UiPainter& painter, int width, int height) {
  // The UI service is made on first use (it also routes pointers to the canvases).
  UiDrawList list;
  world.service<UiService>().collect_draw_list(list);
  if (list.items.empty()) return;
  // A UI screen 1280 wide on a 1920 target gives 1.5; a screen size of zero falls back to 1
  // instead of dividing by it.
  float sx = list.screen_size.x > 0.0f ? static_cast<float>(width) / list.screen_size.x : 1.0f;
  float sy = list.screen_size.y > 0.0f ? static_cast<float>(height) / list.screen_size.y : 1.0f;
  auto to_pixels = [&](const ScreenRect& r) { return PixelRect{r.x * sx, r.y * sy, r.width * sx, r.height * sy}; };
  std::vector<UiVertex> fan;
  std::vector<PaintVertex> tris;
  for (const UiDrawItem& item : list.items) {
    painter.set_clip(item.clip ? std::optional<PixelRect>(to_pixels(*item.clip)) : std::nullopt);
    if (item.kind == UiDrawItem::Kind::Text) {
      TextStyle style;
      style.font = item.bold ? FontStyle::Bold : FontStyle::Regular;
      // Glyph size follows the vertical scale alone, so uneven scaling does not stretch letters.
      style.pixel_size = item.font_size * sy;
      style.color = item.color;
      style.align = align_of(item.alignment);
      style.wrap = item.wrap;
      painter.text(to_pixels(item.rect), item.text, style);
      continue;
    }
    PaintImage image;
    const PaintImage* img = nullptr;
    if (item.sprite && item.sprite->valid()) {
      image.key = item.sprite->id;
      image.owner = item.sprite;
      image.width = item.sprite->width;
      image.height = item.sprite->height;
      image.pixels = item.sprite->pixels.data();
      image.smooth = item.sprite->smooth;
      img = &image;
    }
    if (item.fill_method == FillMethod::Radial360) {
      fan.clear();
      ui_radial_fill_triangles(item, fan);
      tris.clear();
      for (const UiVertex& v : fan) {
        Vec2 uv = item.uv_min + (item.uv_max - item.uv_min) * v.uv;
        tris.push_back({Vec2(v.position.x * sx, v.position.y * sy), uv});
      }
      painter.triangles(tris, item.color, img);
    } else {
      painter.quad(to_pixels(item.rect), item.color, img, item.uv_min, item.uv_max);
    }
  }
  // Keeps the last item's clip from applying to whatever is painted next.
  painter.set_clip(std::nullopt);
}

}  // namespace engine::ui_draw
