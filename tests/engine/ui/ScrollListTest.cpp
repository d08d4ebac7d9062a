/*
 * Tests a scrolling list of buttons: stacking, dragging, the wheel, clipping and bringing the
 * focused entry into view. The layout group places the entries and sets the content's height, and
 * what exceeds the viewport's height is the range the scroll rect can move through. Each test
 * calls build first, scripts input, steps the world so that the input takes effect, then reads the
 * scroll position and the entries' screen rectangles.
 */
#include <gtest/gtest.h>

#include <functional>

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
  // Sized up front because the click listeners keep pointers to its elements: resizing it would
  // leave them dangling, and build can take at most 20 entries.
  std::vector<int> clicks = std::vector<int>(20, 0);

  void build(int n) {
    UiRect& view = element(*canvas_object, "Viewport", Vec2(250, 200), Vec2(300, 200));
    view.game_object().add_component<Image>().color = Vec4(0.1f);
    scroll = &view.game_object().add_component<ScrollRect>();
    content = &ui_element(view.game_object(), "Content");
    // The anchors span the viewport's width along its top edge. The height starts at 0 and comes
    // from the layout, for example 3 * 50 + 2 * 10 = 170 for three entries.
    content->anchor_min = Vec2(0, 0);
    content->anchor_max = Vec2(1, 0);
    content->pivot = Vec2(0, 0);
    content->size_delta = Vec2(0, 0);
    scroll->content = content;
    layout = &content->game_object().add_component<VerticalLayoutGroup>();
    layout->spacing = 10;
    for (int i = 0; i < n; ++i) {
      UiRect& r = ui_element(content->game_object(), "Entry" + std::to_string(i));
      // Only the height counts here: the layout widens the entries to the content's 300.
      r.size_delta = Vec2(0, 50);
      r.game_object().add_component<Image>();
      Button& b = r.game_object().add_component<Button>();
      int* count = &clicks[i];
      b.on_click.add_listener([count] { ++*count; });
      entries.push_back(&b);
    }
    tw.step();
  }
  // Screen position with scrolling applied but no clipping, so an entry scrolled out of the
  // viewport still reports where it would lie.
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
  // Without a frame in between, the layout must already skip the removed entry: entry 1 moves up
  // to 100 and the height falls to 50 + 10 + 50 = 110.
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
  // Its unscrolled top is 100, so a scroll of 60 puts it at 40, above the viewport.
  EXPECT_FLOAT_EQ(rect_of(0).y, 40.0f);

  // Far past the end: clamped.
  tap(Vec2(200, 280), Vec2(200, -500));
  // The drag asks for 780 more on top of 60, but the range ends at 350 - 200 = 150.
  EXPECT_FLOAT_EQ(scroll->scroll_position().y, 150.0f);

  // The wheel over the viewport; not elsewhere.
  input.set_mouse_position(Vec2(600, 600));
  input.add_mouse_wheel(Vec2(0, 1));
  tw.step();
  // A notch up from the end would show as a change if the list had taken it.
  EXPECT_FLOAT_EQ(scroll->scroll_position().y, 150.0f);
  input.set_mouse_position(Vec2(200, 200));
  input.add_mouse_wheel(Vec2(0, 1));
  tw.step();
  // One notch moves 40: 150 - 40 = 110. Ten more would go far below 0, so the position stops
  // there.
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
  // Guards against the loop passing merely because entry 3 is absent from the list.
  bool drew3 = false;
  for (const UiDrawItem& it : items) {
    EXPECT_NE(it.object, &entries[4]->game_object());
    if (it.object == &entries[3]->game_object()) {
      drew3 = true;
      ASSERT_TRUE(it.clip.has_value());
      EXPECT_EQ(*it.clip, (ScreenRect{100, 100, 300, 200}));
    }
    if (it.object == &scroll->game_object()) {
      // The viewport clips its children, not its own image.
      EXPECT_FALSE(it.clip.has_value());
    }
  }
  EXPECT_TRUE(drew3);

  // Content shorter than the viewport stays at the top whatever is asked.
  for (int i = 5; i >= 2; --i) {
    // Leaves entries 0 and 1, 110 high in a viewport of 200, so there is nothing to scroll.
    entries[i]->game_object().set_active(false);
  }
  tw.step();
  scroll->set_scroll_position(Vec2(0, 80));
  EXPECT_EQ(scroll->scroll_position(), Vec2(0, 0));
}

TEST_F(ScrollList, KeyboardFocusScrollsTheEntryWhollyIntoView) {
  // Entry i spans 60 i .. 60 i + 50 of the content; the viewport shows 200 of it.
  build(6);
  scroll->game_object().add_component<NavigationGroup>();
  UiNavigation& nav = tw->service<UiNavigation>();
  tw.step();
  auto key = [&](Key k, bool shift = false) {
    // Shift stays down through both frames of the key press, so that Tab is read as going
    // backwards.
    if (shift) input.hold_key(Key::Shift);
    input.press_key(k);
    tw.step(2);
    if (shift) input.release_key(Key::Shift);
  };
  auto wheel = [&](float steps) {
    input.set_mouse_position(Vec2(200, 200));
    input.add_mouse_wheel(Vec2(0, steps));
    tw.step(2);
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    int focused;
    float scroll;  // expected scroll position afterwards
    bool seen;     // the focused entry wholly inside the viewport
  };
  // The cases run in order on one list, each starting from the focus and scroll position the last
  // one left, so they can't be reordered or dropped singly. Scrolling is the least that shows the
  // entry: entry 3 ends at 230, so 230 - 200 = 30; entry 2 starts at 120, so coming from below
  // gives 120.
  const Case cases[] = {
      {"the first key shows the focus where it is", [&] { key(Key::Down); }, 0, 0.0f, true},
      {"a visible entry: no scrolling", [&] { key(Key::Down); key(Key::Down); }, 2, 0.0f, true},
      {"half below the bottom edge: its bottom comes to the edge", [&] { key(Key::Down); }, 3, 30.0f, true},
      {"wholly below", [&] { key(Key::Down); key(Key::Down); }, 5, 150.0f, true},
      {"Tab wraps to the top", [&] { key(Key::Tab); }, 0, 0.0f, true},
      {"Shift+Tab wraps to the bottom", [&] { key(Key::Tab, true); }, 5, 150.0f, true},
      {"above the top edge: its top comes to the edge", [&] { key(Key::Up); key(Key::Up); key(Key::Up); }, 2, 120.0f, true},
      {"within view again: no scrolling", [&] { key(Key::Down); }, 3, 120.0f, true},
      {"the wheel may take the focused entry out of view; it stays so", [&] { wheel(10); tw.step(); }, 3, 0.0f, false},
      {"focused from code", [&] { nav.focus(entries[4]); tw.step(); }, 4, 90.0f, true},
      {"a tap focuses (entry 2, seen at 130 .. 180); the wheel then hides it",
       [&] {
         tap(Vec2(200, 155));
         // Scrolls to the end at 150, which cuts off the top 30 of entry 2 (120 .. 170).
         wheel(-10);
       },
       2, 150.0f, false},
      {"a key that only shows the hidden focus brings it into view", [&] { key(Key::Down); }, 2, 120.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(nav.focused(), entries[static_cast<size_t>(c.focused)]);
    EXPECT_FLOAT_EQ(scroll->scroll_position().y, c.scroll);
    const ScreenRect f = rect_of(c.focused), view = ui_screen_rect(scroll->game_object());
    // Compared with the expected flag both ways, so a case that hides the entry fails if it is
    // still wholly visible. Touching an edge counts as inside.
    EXPECT_EQ(f.y >= view.y && f.y + f.height <= view.y + view.height, c.seen);
  }
}
