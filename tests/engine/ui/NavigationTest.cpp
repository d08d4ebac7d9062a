// Keyboard, pad and pointer focus: groups, reading order, geometry, repeat, submit and cancel.
#include <algorithm>
#include <functional>
#include <string>

#include "UiFixture.h"

namespace ui_test {
namespace {

struct NavigationTest : UiFixture {
  NavigationTest() : nav(tw->service<UiNavigation>()) {}
  // A panel with a group and a grid of buttons (rows of `per_row`, 120 px apart).
  GameObject& panel(const std::string& name, int count, int per_row, std::vector<Button*>& out,
                    Vec2 origin = {200.0f, 150.0f}) {
    GameObject& p = element(*canvas_object, name, {640.0f, 360.0f}, {1280.0f, 720.0f}).game_object();
    p.add_component<NavigationGroup>();
    for (int i = 0; i < count; ++i) {
      Vec2 at = origin + Vec2(static_cast<float>(i % per_row) * 120.0f, static_cast<float>(i / per_row) * 120.0f);
      Button& b = button(p, name + std::to_string(i), at, {100.0f, 60.0f}, nullptr);
      b.on_click.add_listener([this, &b] { clicked.push_back(b.game_object().name()); });
      out.push_back(&b);
    }
    return p;
  }
  // Down for one frame, up in the next.
  void key(Key k) {
    input.press_key(k);
    tw.step(2);
  }
  UiNavigation& nav;
  std::vector<std::string> clicked;
};

TEST_F(NavigationTest, ArrowsMoveByGeometryTabByReadingOrderAndEnterClicks) {
  std::vector<Button*> b;
  panel("B", 6, 3, b);  // B0 B1 B2 / B3 B4 B5
  tw.step();
  EXPECT_EQ(nav.focused(), b[0]);
  EXPECT_FALSE(nav.focus_visible());
  key(Key::Right);  // the first key only shows the focus
  EXPECT_EQ(nav.focused(), b[0]);
  EXPECT_TRUE(b[0]->selected());
  EXPECT_EQ(b[0]->state(), Selectable::State::Selected);
  key(Key::Right);
  key(Key::Down);
  EXPECT_EQ(nav.focused(), b[4]);
  key(Key::Down);  // nothing below: stays
  EXPECT_EQ(nav.focused(), b[4]);
  key(Key::Tab);
  EXPECT_EQ(nav.focused(), b[5]);
  key(Key::Tab);  // wraps
  EXPECT_EQ(nav.focused(), b[0]);
  input.hold_key(Key::Shift);
  key(Key::Tab);
  input.release_key(Key::Shift);
  EXPECT_EQ(nav.focused(), b[5]);
  key(Key::Enter);
  key(Key::Space);
  input.set_gamepad_connected(true);
  input.set_gamepad_button(GamepadButton::A, true);
  tw.step();
  EXPECT_EQ(clicked, (std::vector<std::string>{"B5", "B5", "B5"}));

  // The focus ring is drawn around the focused button; a pointer press hides it and focuses.
  std::vector<UiDrawItem> items;
  ui.collect_draw_list(items);
  size_t with_ring = items.size();
  tap({200.0f, 270.0f});  // B3
  EXPECT_EQ(nav.focused(), b[3]);
  EXPECT_FALSE(nav.focus_visible());
  ui.collect_draw_list(items);
  EXPECT_EQ(with_ring, items.size() + 4);
}

TEST_F(NavigationTest, ExplicitAndNoneNavigation) {
  std::vector<Button*> b;
  panel("B", 3, 3, b);
  b[0]->navigation.mode = Navigation::Mode::Explicit;
  b[0]->navigation.down = *b[2];
  b[1]->navigation.mode = Navigation::Mode::None;
  tw.step();
  key(Key::Down);  // show
  key(Key::Right);  // explicit: no right named
  EXPECT_EQ(nav.focused(), b[0]);
  key(Key::Down);
  EXPECT_EQ(nav.focused(), b[2]);
  key(Key::Left);  // B1 is out of arrow navigation: nothing further left but B0
  EXPECT_EQ(nav.focused(), b[0]);
  key(Key::Tab);  // Tab still reaches it
  EXPECT_EQ(nav.focused(), b[1]);
}

TEST_F(NavigationTest, KeysRepeatInRealTimeEvenWhenPaused) {
  std::vector<Button*> b;
  panel("B", 10, 10, b, {70.0f, 100.0f});
  tw->set_time_scale(0.0f);
  tw.set_frame_dt(0.05f);
  tw.step();
  key(Key::Right);  // show
  input.hold_key(Key::Right);
  tw.step();  // first move
  EXPECT_EQ(nav.focused(), b[1]);
  tw.advance(0.35);  // before the repeat delay
  EXPECT_EQ(nav.focused(), b[1]);
  tw.advance(0.3);  // repeats at 0.4 s and every 0.1 s after
  EXPECT_EQ(nav.focused(), b[4]);
  input.release_key(Key::Right);
  tw.step(3);
  EXPECT_EQ(nav.focused(), b[4]);
}

TEST_F(NavigationTest, TopmostGroupOwnsFocusAndClosingReturnsItToTheOpener) {
  std::vector<Button*> menu, prompt;
  panel("Menu", 3, 3, menu);
  GameObject& p = panel("Prompt", 2, 2, prompt, {500.0f, 400.0f});
  NavigationGroup& group = *p.get_component<NavigationGroup>();
  group.cancel_button = *prompt[1];
  group.modal = true;
  p.set_active(false);
  prompt[1]->on_click.add_listener([&p] { p.set_active(false); });
  menu[1]->on_click.add_listener([&p] { p.set_active(true); });
  tw.step();
  key(Key::Right);
  key(Key::Right);
  key(Key::Enter);  // opens the prompt
  tw.step();
  EXPECT_EQ(nav.owner(), &group);
  EXPECT_EQ(nav.focused(), prompt[0]);

  // A modal prompt: a press on the menu behind it reaches nothing.
  tap({200.0f, 150.0f});
  EXPECT_EQ(clicked, (std::vector<std::string>{"Menu1"}));

  // Esc clicks the cancel button and is consumed.
  input.press_key(Key::Escape);
  tw.step();
  EXPECT_FALSE(Input::back_pressed());
  EXPECT_EQ(clicked, (std::vector<std::string>{"Menu1", "Prompt1"}));
  tw.step();
  EXPECT_EQ(nav.focused(), menu[1]) << "back to the button that opened the prompt";

  // A group without a cancel button leaves back to the game.
  input.press_key(Key::Escape);
  tw.step();
  EXPECT_TRUE(Input::back_pressed());
}

TEST_F(NavigationTest, SliderStepsAndDropdownOpensPicksAndCloses) {
  GameObject& p = element(*canvas_object, "Panel", {640.0f, 360.0f}, {1280.0f, 720.0f}).game_object();
  p.add_component<NavigationGroup>();
  UiRect& sr = element(p, "Slider", {300.0f, 100.0f}, {300.0f, 30.0f});
  sr.game_object().add_component<Image>();
  Slider& slider = sr.game_object().add_component<Slider>();
  slider.set_value(1.0f);
  UiRect& dr = element(p, "Drop", {300.0f, 200.0f}, {300.0f, 50.0f});
  dr.game_object().add_component<Image>();
  Dropdown& drop = dr.game_object().add_component<Dropdown>();
  drop.options = {"a", "b", "c"};
  std::vector<int> picked;
  drop.on_value_changed.add_listener([&](int i) { picked.push_back(i); });
  tw.step();
  ASSERT_EQ(nav.focused(), &slider);
  key(Key::Left);  // show
  key(Key::Left);
  key(Key::Left);
  EXPECT_NEAR(slider.value(), 0.8f, 1e-5f);
  key(Key::Down);
  ASSERT_EQ(nav.focused(), &drop);
  key(Key::Enter);
  EXPECT_TRUE(drop.is_expanded());
  key(Key::Down);
  key(Key::Down);
  key(Key::Down);  // stays on the last
  key(Key::Enter);
  EXPECT_FALSE(drop.is_expanded());
  EXPECT_EQ(picked, std::vector<int>{2});
  key(Key::Enter);
  key(Key::Up);
  input.press_key(Key::Escape);
  tw.step();
  EXPECT_FALSE(Input::back_pressed()) << "closing the list takes the back press";
  EXPECT_FALSE(drop.is_expanded());
  EXPECT_EQ(drop.value(), 2);
  EXPECT_EQ(nav.focused(), &drop);
}

// The navigation follows every change of the UI tree, made between frames or in a frame: what
// it holds of the tree must never lag behind it.
TEST(NavigationChangesTest, OwnerOrderAndFocusFollowTheTree) {
  struct Scene : UiScene {
    UiNavigation& nav = tw->service<UiNavigation>();
    GameObject* back = nullptr;
    GameObject* front = nullptr;
    GameObject* loose = nullptr;
    Canvas* front_canvas = nullptr;
    std::vector<Button*> b;  // Back0..Back2 on the first canvas
    Scene() {
      back = &element(*canvas_object, "Back", {640, 360}, {1280, 720}).game_object();
      back->add_component<NavigationGroup>();
      for (int i = 0; i < 3; ++i) b.push_back(&button(*back, "Back" + std::to_string(i), {200.0f + 150 * i, 200}, {100, 60}, nullptr));
      GameObject& fc = tw.create("Front canvas");
      front_canvas = &fc.add_component<Canvas>();
      front_canvas->sort_order = 1;
      front = &element(fc, "Front", {640, 360}, {1280, 720}).game_object();
      front->add_component<NavigationGroup>();
      for (int i = 0; i < 2; ++i) button(*front, "Front" + std::to_string(i), {200.0f + 150 * i, 500}, {100, 60}, nullptr);
      front->set_active(false);
      loose = &element(*canvas_object, "Loose", {640, 600}, {400, 100}).game_object();  // in no group
      tw.step();
      nav.focus(b[1]);
      tw.step();
    }
    std::string names() {
      std::string out;
      for (Selectable* sel : nav.reading_order()) out += (out.empty() ? "" : " ") + sel->game_object().name();
      return out;
    }
  };
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    const char* owner;  // "" for none
    const char* order;
    const char* focused;
  };
  const Case cases[] = {
      {"nothing changed", [](Scene&) {}, "Back", "Back0 Back1 Back2", "Back1"},
      {"a button added", [](Scene& s) { s.button(*s.back, "Back3", {650, 200}, {100, 60}, nullptr); }, "Back",
       "Back0 Back1 Back2 Back3", "Back1"},
      {"the focused button made not interactable", [](Scene& s) { s.b[1]->interactable = false; }, "Back",
       "Back0 Back2", "Back0"},
      {"the focused button deactivated", [](Scene& s) { s.b[1]->game_object().set_active(false); }, "Back",
       "Back0 Back2", "Back0"},
      {"the focused button disabled", [](Scene& s) { s.b[1]->set_enabled(false); }, "Back", "Back0 Back2", "Back0"},
      {"a button destroyed", [](Scene& s) { destroy(s.b[2]->game_object()); }, "Back", "Back0 Back1", "Back1"},
      {"the focused button hung under the hidden panel",
       [](Scene& s) { s.b[1]->transform().set_parent(s.front, false); }, "Back", "Back0 Back2", "Back0"},
      {"the focused button hung under an element in no group, staying active",
       [](Scene& s) { s.b[1]->transform().set_parent(s.loose, false); }, "Back", "Back0 Back2", "Back0"},
      {"the front panel shown", [](Scene& s) { s.front->set_active(true); }, "Front", "Front0 Front1", "Front0"},
      {"the front panel shown, then its canvas put behind",
       [](Scene& s) {
         s.front->set_active(true);
         s.tw.step();
         s.front_canvas->sort_order = -1;
       },
       "Back", "Back0 Back1 Back2", "Back1"},
      {"the group disabled", [](Scene& s) { s.back->get_component<NavigationGroup>()->set_enabled(false); }, "", "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    ASSERT_EQ(s.nav.focused(), s.b[1]);
    c.change(s);
    s.tw.step();
    NavigationGroup* owner = s.nav.owner();
    EXPECT_EQ(owner ? owner->game_object().name() : std::string(), c.owner);
    EXPECT_EQ(s.names(), c.order);
    Selectable* f = s.nav.focused();
    EXPECT_EQ(f ? f->game_object().name() : std::string(), c.focused);
    // Tab goes round exactly the listed selectables: the first press only shows the focus,
    // each further one steps on in reading order.
    const std::vector<Selectable*> listed = s.nav.reading_order();
    std::string round, expected;
    const auto at = std::find(listed.begin(), listed.end(), f) - listed.begin();
    for (size_t i = 0; i < listed.size(); ++i) {
      s.input.press_key(Key::Tab);
      s.tw.step(2);
      round += (i ? " " : "") + s.nav.focused()->game_object().name();
      expected += (i ? " " : "") + listed[(static_cast<size_t>(at) + i) % listed.size()]->game_object().name();
    }
    EXPECT_EQ(round, expected);
  }
}

TEST_F(NavigationTest, NoGroupNoNavigation) {
  int clicks = 0;
  button(*canvas_object, "Hud", {100.0f, 100.0f}, {80.0f, 80.0f}, &clicks);
  tw.step();
  key(Key::Tab);
  key(Key::Enter);
  EXPECT_EQ(nav.focused(), nullptr);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace ui_test
