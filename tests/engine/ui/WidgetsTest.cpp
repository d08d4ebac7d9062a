// Fades, sliders, drop-down lists and toggles driven by scripted pointers.
#include "UiFixture.h"

namespace ui_test {
namespace {

class WidgetsTest : public UiFixture {};

TEST_F(WidgetsTest, CrossFadeRunsInRealOrScaledTime) {
  Image& real = element(*canvas_object, "Real", Vec2(100.0f), Vec2(50.0f)).game_object().add_component<Image>();
  Image& scaled = element(*canvas_object, "Scaled", Vec2(300.0f), Vec2(50.0f)).game_object().add_component<Image>();
  real.cross_fade_alpha(0.0f, 1.0f, true);
  scaled.cross_fade_alpha(0.0f, 1.0f, false);
  tw->set_time_scale(0.0f);  // paused
  tw.advance(0.5);
  EXPECT_NEAR(real.fade_alpha(), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(scaled.fade_alpha(), 1.0f);
  tw.advance(0.6);
  EXPECT_FLOAT_EQ(real.fade_alpha(), 0.0f);
  EXPECT_FALSE(real.fading());
  EXPECT_TRUE(scaled.fading());
  tw->set_time_scale(1.0f);
  tw.advance(0.5);
  EXPECT_NEAR(scaled.fade_alpha(), 0.5f, 0.02f);

  // A fade past 1 draws opaque early, and a new fade starts where the last one had got to.
  real.cross_fade_alpha(3.0f, 3.0f, true);
  tw.advance(0.5);
  EXPECT_NEAR(real.fade_alpha(), 0.5f, 0.02f);
  EXPECT_NEAR(real.drawn_alpha(), 0.5f, 0.02f);
  tw.advance(1.0);
  EXPECT_FLOAT_EQ(real.drawn_alpha(), 1.0f);
  float reached = real.fade_alpha();
  real.cross_fade_alpha(0.0f, 2.0f, true);
  EXPECT_FLOAT_EQ(real.fade_alpha(), reached);
  tw.advance(1.0);
  EXPECT_NEAR(real.fade_alpha(), reached * 0.5f, 0.03f);

  // Faded-out images are left out of the draw list.
  scaled.set_fade_alpha(0.0f);
  std::vector<UiDrawItem> items;
  ui.collect_draw_list(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].object, &real.game_object());
  EXPECT_NEAR(items[0].color.a, real.drawn_alpha(), 1e-5f);
}

TEST_F(WidgetsTest, SliderFollowsADragAndReportsChanges) {
  UiRect& r = element(*canvas_object, "Slider", Vec2(640.0f, 360.0f), Vec2(400.0f, 40.0f));  // x 440..840
  r.game_object().add_component<Image>();
  Slider& s = r.game_object().add_component<Slider>();
  UiRect& fill = ui_element(r.game_object(), "Fill");
  fill.fill_fraction(Vec2(0.0f), Vec2(1.0f));
  s.fill_rect = &fill;
  s.set_range(0.0f, 2.0f);
  std::vector<float> seen;
  s.on_value_changed.add_listener([&](float v) { seen.push_back(v); });

  input.pointer_down(0, Vec2(540.0f, 360.0f));  // a quarter along
  tw.step();
  EXPECT_NEAR(s.value(), 0.5f, 1e-4f);
  input.pointer_move(0, Vec2(740.0f, 400.0f));  // three quarters; off the bar vertically still drags
  tw.step();
  EXPECT_NEAR(s.value(), 1.5f, 1e-4f);
  EXPECT_NEAR(fill.anchor_max.x, 0.75f, 1e-4f);
  input.pointer_move(0, Vec2(2000.0f, 360.0f));  // past the end
  tw.step();
  EXPECT_FLOAT_EQ(s.value(), 2.0f);
  input.pointer_up(0);
  tw.step();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen.back(), 2.0f);

  s.set_whole_numbers(true);
  s.set_range(0.0f, 10.0f);
  tap(Vec2(440.0f + 400.0f * 0.33f, 360.0f));
  EXPECT_FLOAT_EQ(s.value(), 3.0f);
  seen.clear();
  s.set_value(3.2f);  // rounds to the same value: no event
  s.set_value_without_notify(7.0f);
  EXPECT_TRUE(seen.empty());
  EXPECT_FLOAT_EQ(s.value(), 7.0f);
}

TEST_F(WidgetsTest, DropdownOpensOnClickAndPicksTheOptionReleasedOn) {
  UiRect& r = element(*canvas_object, "Difficulty", Vec2(640.0f, 200.0f), Vec2(300.0f, 50.0f));  // y 175..225
  r.game_object().add_component<Image>();
  Text& caption = ui_element(r.game_object(), "Caption").stretch().game_object().add_component<Text>();
  Dropdown& d = r.game_object().add_component<Dropdown>();
  d.caption_text = &caption;
  d.options = {"Easy", "Normal", "Hard"};
  d.item_height = 40.0f;
  d.refresh_shown_value();
  EXPECT_EQ(caption.text, "Easy");
  std::vector<int> seen;
  d.on_value_changed.add_listener([&](int i) { seen.push_back(i); });
  // A button under the list must not get the pick.
  int under = 0;
  button(*canvas_object, "Under", Vec2(640.0f, 325.0f), Vec2(300.0f, 40.0f), &under);

  tap(Vec2(640.0f, 200.0f));
  ASSERT_TRUE(d.is_expanded());
  EXPECT_EQ(ui.open_dropdown(), &d);
  std::vector<ScreenRect> items = d.item_rects();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], (ScreenRect{490, 225, 300, 40}));
  std::vector<UiDrawItem> drawn;
  ui.collect_draw_list(drawn);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().text, "Hard") << "the open list is drawn last, over everything";

  tap(items[2].center());  // over "Hard", also over the button below
  EXPECT_FALSE(d.is_expanded());
  EXPECT_EQ(d.value(), 2);
  EXPECT_EQ(caption.text, "Hard");
  EXPECT_EQ(seen, (std::vector<int>{2}));
  EXPECT_EQ(under, 0);

  // Open, then release elsewhere: closes without a change.
  tap(Vec2(640.0f, 200.0f));
  ASSERT_TRUE(d.is_expanded());
  tap(Vec2(50.0f, 50.0f));
  EXPECT_FALSE(d.is_expanded());
  EXPECT_EQ(d.value(), 2);

  // From code: fires only on a change, clamps to the options.
  d.set_value(2);
  d.set_value(9);
  d.set_value(0);
  EXPECT_EQ(seen, (std::vector<int>{2, 0}));

  // An open list closes when its drop-down's panel is hidden.
  tap(Vec2(640.0f, 200.0f));
  ASSERT_TRUE(d.is_expanded());
  r.game_object().set_active(false);
  EXPECT_FALSE(d.is_expanded());
  tw.step();
  EXPECT_EQ(ui.open_dropdown(), nullptr);
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsMark) {
  UiRect& r = element(*canvas_object, "Music", Vec2(200.0f), Vec2(60.0f));
  r.game_object().add_component<Image>();
  Image& mark = ui_element(r.game_object(), "Check").game_object().add_component<Image>();
  Toggle& t = r.game_object().add_component<Toggle>();
  t.graphic = &mark;
  t.set_is_on_without_notify(false);
  std::vector<bool> seen;
  t.on_value_changed.add_listener([&](bool on) { seen.push_back(on); });
  tap(Vec2(200.0f));
  tap(Vec2(200.0f));
  tap(Vec2(200.0f));
  EXPECT_TRUE(t.is_on());
  EXPECT_TRUE(mark.enabled());
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace ui_test
