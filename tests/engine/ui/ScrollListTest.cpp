#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace ui_test;

namespace {

// A 300 x 200 viewport at (100, 100) with a layout-driven content of `n` buttons 50 high,
// 10 apart.
struct ScrollList : UiFixture {
  ScrollRect* scroll = nullptr;
  VerticalLayoutGroup* layout = nullptr;
  UiRect* content = nullptr;
  std::vector<Button*> entries;
  std::vector<int> clicks = std::vector<int>(20, 0);

  void build(int n) {
    UiRect& view = element(*canvas_object, "Viewport", Vec2(250, 200), Vec2(300, 200));
    view.game_object().add_component<Image>().color = Vec4(0.1f);
    scroll = &view.game_object().add_component<ScrollRect>();
    content = &ui_element(view.game_object(), "Content");
    content->anchor_min = Vec2(0, 0);
    content->anchor_max = Vec2(1, 0);
    content->pivot = Vec2(0, 0);
    content->size_delta = Vec2(0, 0);
    scroll->content = content;
    layout = &content->game_object().add_component<VerticalLayoutGroup>();
    layout->spacing = 10;
    for (int i = 0; i < n; ++i) {
      UiRect& r = ui_element(content->game_object(), "Entry" + std::to_string(i));
      r.size_delta = Vec2(0, 50);
      r.game_object().add_component<Image>();
      Button& b = r.game_object().add_component<Button>();
      int* count = &clicks[i];
      b.on_click.add_listener([count] { ++*count; });
      entries.push_back(&b);
    }
    tw.step();
  }
  ScreenRect rect_of(int i) { return ui_screen_rect(entries[i]->game_object()); }
};

}  // namespace

TEST_F(ScrollList, StacksEntriesAndARemovedEntryLeavesAtOnce) {
  build(3);
  EXPECT_EQ(rect_of(0), (ScreenRect{100, 100, 300, 50}));
  EXPECT_EQ(rect_of(2), (ScreenRect{100, 220, 300, 50}));
  EXPECT_FLOAT_EQ(content->size().y, 170.0f);

  GameObject& gone = entries[0]->game_object();
  gone.set_active(false);
  destroy(gone);
  layout->rebuild();  // same frame
  EXPECT_EQ(rect_of(1), (ScreenRect{100, 100, 300, 50}));
  EXPECT_FLOAT_EQ(content->size().y, 110.0f);
}

TEST_F(ScrollList, DragAndWheelScrollWithinBoundsAndATapStillClicks) {
  build(6);  // 350 high in a 200 high viewport: 150 to scroll
  EXPECT_EQ(scroll->max_scroll(), Vec2(0, 150));

  tap(Vec2(200, 125));  // a tap on entry 0 clicks it
  EXPECT_EQ(clicks[0], 1);

  // A drag that starts on entry 1 scrolls the list and clicks nothing.
  input.pointer_down(0, Vec2(200, 185));
  tw.step();
  input.pointer_move(0, Vec2(200, 165));
  tw.step();
  input.pointer_move(0, Vec2(200, 125));
  tw.step();
  input.pointer_up(0);
  tw.step();
  EXPECT_EQ(clicks[1], 0);
  EXPECT_FLOAT_EQ(scroll->scroll_position().y, 60.0f);  // the whole move, handed over on the first step
  EXPECT_FLOAT_EQ(rect_of(0).y, 40.0f);

  // Far past the end: clamped.
  tap(Vec2(200, 280), Vec2(200, -500));
  EXPECT_FLOAT_EQ(scroll->scroll_position().y, 150.0f);

  // The wheel over the viewport; not elsewhere.
  input.set_mouse_position(Vec2(600, 600));
  input.add_mouse_wheel(Vec2(0, 1));
  tw.step();
  EXPECT_FLOAT_EQ(scroll->scroll_position().y, 150.0f);
  input.set_mouse_position(Vec2(200, 200));
  input.add_mouse_wheel(Vec2(0, 1));
  tw.step();
  EXPECT_FLOAT_EQ(scroll->scroll_position().y, 110.0f);
  input.add_mouse_wheel(Vec2(0, 10));
  tw.step();
  EXPECT_FLOAT_EQ(scroll->scroll_position().y, 0.0f);
}

TEST_F(ScrollList, ContentIsClippedForDrawingAndPointers) {
  build(6);
  // Entry 4 lies at 340..390: below the viewport (100..300), so it is neither hit nor drawn.
  EXPECT_EQ(ui.raycast(Vec2(200, 350)), nullptr);
  tap(Vec2(200, 350));
  EXPECT_EQ(clicks[4], 0);
  // Entry 3 (280..330) is half inside: drawn with the viewport's clip.
  std::vector<UiDrawItem> items;
  ui.collect_draw_list(items);
  bool drew3 = false;
  for (const UiDrawItem& it : items) {
    EXPECT_NE(it.object, &entries[4]->game_object());
    if (it.object == &entries[3]->game_object()) {
      drew3 = true;
      ASSERT_TRUE(it.clip.has_value());
      EXPECT_EQ(*it.clip, (ScreenRect{100, 100, 300, 200}));
    }
    if (it.object == &scroll->game_object()) {
      EXPECT_FALSE(it.clip.has_value());
    }
  }
  EXPECT_TRUE(drew3);

  // Content shorter than the viewport stays at the top whatever is asked.
  for (int i = 5; i >= 2; --i) {
    entries[i]->game_object().set_active(false);
  }
  tw.step();
  scroll->set_scroll_position(Vec2(0, 80));
  EXPECT_EQ(scroll->scroll_position(), Vec2(0, 0));
}
