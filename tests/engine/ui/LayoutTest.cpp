// Anchored rectangles at several screen sizes, and what the draw list carries.
#include "UiFixture.h"

namespace ui_test {
namespace {

// Checks how anchored rectangles turn into screen pixels and how images, text and partial fills
// turn into draw items and triangles. Rectangles are resolved from the canvas through each parent
// and multiplied by the canvas scale, and the draw list uses those pixel results. The layout tests
// change the screen size or a fill and read the result without stepping a frame, so these values
// must be worked out on demand. The radial tests need no world and feed draw items straight to the
// triangle builder.
class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchoredRectsFollowTheScreenThroughTheirParents) {
  UiRect& bottom = ui_element(*canvas_object, "Bottom");
  // The anchor point also serves as the pivot: at 1280 x 720 the bottom edge is 720 - 40 = 680, so
  // the top is 600, and x is 640 - 100 = 540.
  bottom.place(Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(200.0f, 80.0f));
  UiRect& panel = ui_element(*canvas_object, "Panel");
  // The first pair is the left and top margin, the second the right and bottom: 1280 - 20 - 30 =
  // 1230 wide and 720 - 10 - 40 = 670 high.
  panel.stretch(Vec2(20.0f, 10.0f), Vec2(30.0f, 40.0f));
  UiRect& corner = ui_element(panel.game_object(), "Corner");  // top-right of the panel
  corner.place(Vec2(1.0f, 0.0f), Vec2(-10.0f, 10.0f), Vec2(50.0f, 50.0f));
  GameObject& plain = tw.create("NoRect", &panel.game_object());  // takes the panel's rect

  struct Case {
    int w, h;
    float match;
    ScreenRect bottom, panel, corner;
  };
  // Expected values are in pixels. Matching by height gives a scale of height / 720, matching by
  // width gives width / 1280. In the last row 1600 / 1280 = 1.25, so the bottom element starts at
  // 720 - 40 * 1.25 - 80 * 1.25 = 570.
  const Case cases[] = {
      {1280, 720, 1.0f, {540, 600, 200, 80}, {20, 10, 1230, 670}, {1190, 20, 50, 50}},
      {1920, 1080, 1.0f, {810, 900, 300, 120}, {30, 15, 1845, 1005}, {1785, 30, 75, 75}},
      // Wider screen matched by height: same scale, the stretched panel just grows.
      {1600, 720, 1.0f, {700, 600, 200, 80}, {20, 10, 1550, 670}, {1510, 20, 50, 50}},
      // Matched by width instead: scale 1.25.
      {1600, 720, 0.0f, {675, 570, 250, 100}, {25, 12.5f, 1537.5f, 657.5f}, {1487.5f, 25, 62.5f, 62.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
    input.set_screen_size(c.w, c.h);
    canvas->match_width_or_height = c.match;
    auto expect_rect = [](const ScreenRect& got, const ScreenRect& want) {
      EXPECT_NEAR(got.x, want.x, 1e-3f);
      EXPECT_NEAR(got.y, want.y, 1e-3f);
      EXPECT_NEAR(got.width, want.width, 1e-3f);
      EXPECT_NEAR(got.height, want.height, 1e-3f);
    };
    expect_rect(bottom.screen_rect(), c.bottom);
    expect_rect(panel.screen_rect(), c.panel);
    expect_rect(corner.screen_rect(), c.corner);
    expect_rect(ui_screen_rect(plain), c.panel);
    EXPECT_TRUE(corner.contains(c.corner.center()));
    // One pixel beyond the far corner on both axes has to miss.
    EXPECT_FALSE(corner.contains(c.corner.max() + Vec2(1.0f)));
  }
}

TEST_F(LayoutTest, DrawListIsInDrawOrderWithFillsCut) {
  canvas->sort_order = 2;
  // Sort order 1 against 2 puts this canvas first in the list despite its later creation. Within a
  // canvas, a parent precedes its children and siblings keep their creation order.
  GameObject& back_canvas = tw.create("Back");  // made later, drawn first
  back_canvas.add_component<Canvas>().sort_order = 1;
  ui_element(back_canvas, "BackImage").stretch().game_object().add_component<Image>();

  UiRect& bar = ui_element(*canvas_object, "Bar");
  bar.place(Vec2(0.0f), Vec2(100.0f, 100.0f), Vec2(400.0f, 100.0f));
  Image& bar_img = bar.game_object().add_component<Image>();
  bar_img.fill_method = FillMethod::Horizontal;
  bar_img.set_fill_amount(0.25f);
  UiRect& gauge = ui_element(bar.game_object(), "Gauge");
  // Stretches over the whole bar rather than its filled quarter, which is why the gauge is 600
  // pixels wide below while the bar is cut to 150.
  gauge.stretch();
  Image& gauge_img = gauge.game_object().add_component<Image>();
  gauge_img.fill_method = FillMethod::Vertical;  // from the bottom
  gauge_img.set_fill_amount(0.5f);
  ui_element(bar.game_object(), "Hidden").game_object().set_active(false);
  ui_element(bar.game_object(), "Off").game_object().add_component<Image>().set_enabled(false);
  ui_element(bar.game_object(), "Empty").game_object().add_component<Image>().set_fill_amount(0.0f);
  Text& t = ui_element(*canvas_object, "Caption").game_object().add_component<Text>();
  t.text = "Hello";
  t.font_size = 20;
  input.set_screen_size(1920, 1080);  // scale 1.5

  UiDrawList list;
  ui.collect_draw_list(list);
  EXPECT_EQ(list.screen_size, Vec2(1920.0f, 1080.0f));
  std::vector<std::string> names;
  // Reads the object's name unchecked, which works because each item here comes from a component
  // on a game object.
  for (auto& item : list.items) names.push_back(item.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"BackImage", "Bar", "Gauge", "Empty", "Caption"}));

  const UiDrawItem& b = list.items[1];
  EXPECT_EQ(b.rect, (ScreenRect{150, 150, 150, 150}));  // a quarter of 600 wide
  EXPECT_EQ(b.uv_max, Vec2(0.25f, 1.0f));
  const UiDrawItem& g = list.items[2];
  // The full height is 100 * 1.5 = 150, so half is 75 and the top moves from 150 to 225. The uv
  // range is cut by the same share, so the picture is cropped and not squeezed.
  EXPECT_EQ(g.rect, (ScreenRect{150, 225, 600, 75}));  // the lower half
  EXPECT_EQ(g.uv_min, Vec2(0.0f, 0.5f));
  EXPECT_EQ(list.items[4].kind, UiDrawItem::Kind::Text);
  EXPECT_FLOAT_EQ(list.items[4].font_size, 30.0f);

  // The Empty image has no fill method: fill amount only matters with one.
  gauge_img.set_fill_amount(-3.0f);
  EXPECT_EQ(gauge_img.fill_amount(), 0.0f);
  ui.collect_draw_list(list);
  // Four and not nine: collecting into a used list replaces its contents.
  EXPECT_EQ(list.items.size(), 4u);
}

TEST(RadialFillTest, TrianglesCoverTheFilledShareOfTheRect) {
  auto area = [](const std::vector<UiVertex>& v) {
    float a = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
      Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
      // Half the absolute cross product, so winding does not matter. Overlapping triangles count
      // twice and would show up as too large an area.
      a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
  };
  struct Case {
    ScreenRect rect;
    float amount;
    int origin;
    bool clockwise;
    float want;
  };
  // The wanted area is amount times width times height. The fill sweeps by angle, and these cases
  // are ones where angle and area agree: a line through the centre halves any rectangle, while
  // quarters and eighths from an edge's middle hold on a square.
  const Case cases[] = {
      {{0, 0, 100, 100}, 1.0f, 0, true, 10000.0f},   {{0, 0, 100, 100}, 0.25f, 2, true, 2500.0f},
      {{0, 0, 100, 100}, 0.5f, 0, true, 5000.0f},    {{0, 0, 100, 100}, 0.125f, 2, false, 1250.0f},
      {{10, 20, 200, 100}, 0.5f, 1, true, 10000.0f}, {{0, 0, 100, 100}, 0.0f, 0, true, 0.0f},
  };
  for (const Case& c : cases) {
    UiDrawItem item;
    item.rect = c.rect;
    item.fill_method = FillMethod::Radial360;
    item.fill_amount = c.amount;
    item.fill_origin = c.origin;
    item.fill_clockwise = c.clockwise;
    std::vector<UiVertex> tris;
    ui_radial_fill_triangles(item, tris);
    EXPECT_NEAR(area(tris), c.want, 1.0f) << c.amount << " from " << c.origin;
  }
  // A quarter from the top, clockwise, is the top-right quarter.
  UiDrawItem item;
  item.rect = {0, 0, 100, 100};
  item.fill_method = FillMethod::Radial360;
  item.fill_amount = 0.25f;
  item.fill_origin = 2;
  std::vector<UiVertex> tris;
  ui_radial_fill_triangles(item, tris);
  // Screen y grows downwards, so the top-right quarter has x from 50 up and y up to 50. The
  // tolerance admits vertices on the two cut lines.
  for (const UiVertex& v : tris) {
    EXPECT_GE(v.position.x, 50.0f - 1e-3f);
    EXPECT_LE(v.position.y, 50.0f + 1e-3f);
    // Texture coordinates follow position across the full rectangle, so a partial fill uncovers
    // the image without warping it.
    EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace ui_test
