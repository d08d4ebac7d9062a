// Pointer routing: clicks, claims, what is on top.
#include "UiFixture.h"

namespace ui_test {
namespace {

// Scripts pointer presses against a small scene and checks which button clicks, whether the UI
// claims the press and what is drawn. A press travels from Input through the UI service to the
// frontmost raycast target and from there to a button's listeners. Input is only queued by the
// pointer calls, so a tw.step() has to follow each one before its result can be read. The tests
// also cut presses short, by hiding the button or loading a scene, and check that no click leaks
// out.
class ButtonTest : public UiFixture {};

const Vec2 kCenter{640.0f, 360.0f};
const Vec2 kElsewhere{100.0f, 100.0f};

struct ClickCase {
  const char* name;
  // Changes the scene after the button (at kCenter, 200 x 80) was made.
  std::function<void(UiScene&, Button&)> setup;
  // Down and up positions are in canvas units, which equal pixels here because the screen is 1280
  // x 720.
  Vec2 down;
  std::optional<Vec2> up_at;  // move there before lifting
  int clicks;
  // Separate from clicks: a disabled button yields no click, yet its image still takes the press,
  // so the game behind must not react to it.
  bool claimed;  // the press was taken by the UI
};

TEST(ButtonClickTest, ClickNeedsDownAndUpOverTheSameTopmostLiveButton) {
  auto none = [](UiScene&, Button&) {};
  const std::vector<ClickCase> cases = {
      {"down and up over it", none, kCenter, std::nullopt, 1, true},
      {"moved a little, still over it", none, kCenter, kCenter + Vec2(60.0f, 20.0f), 1, true},
      {"released elsewhere", none, kCenter, kElsewhere, 0, true},
      {"pressed elsewhere, released over it", none, kElsewhere, kCenter, 0, false},
      {"inactive object", [](UiScene&, Button& b) { b.game_object().set_active(false); }, kCenter, std::nullopt, 0,
       false},
      {"disabled button, image still blocks",
       [](UiScene&, Button& b) { b.set_enabled(false); }, kCenter, std::nullopt, 0, true},
      {"not interactable", [](UiScene&, Button& b) { b.interactable = false; }, kCenter, std::nullopt, 0, true},
      {"behind a later sibling",
       [](UiScene& t, Button&) {
         // Covers 440..840 by 160..560, the whole button. Being created after the button under the
         // same parent puts it in front.
         t.element(*t.canvas_object, "Cover", kCenter, Vec2(400.0f)).game_object().add_component<Image>();
       },
       kCenter, std::nullopt, 0, true},
      {"later sibling is no raycast target",
       [](UiScene& t, Button&) {
         auto& img = t.element(*t.canvas_object, "Cover", kCenter, Vec2(400.0f)).game_object().add_component<Image>();
         img.raycast_target = false;
       },
       kCenter, std::nullopt, 1, true},
      {"behind a canvas of higher sort order",
       [](UiScene& t, Button&) {
         GameObject& top = t.tw.create("TopCanvas");
         // Sort order decides between canvases, so this cover wins although it is no sibling of
         // the button.
         top.add_component<Canvas>().sort_order = 5;
         t.element(top, "Cover", kCenter, Vec2(400.0f)).game_object().add_component<Image>();
       },
       kCenter, std::nullopt, 0, true},
      {"over a later canvas of lower sort order",
       [](UiScene& t, Button&) {
         GameObject& low = t.tw.create("LowCanvas");
         // Creation order alone would put this canvas in front; the lower sort order has to
         // override that.
         low.add_component<Canvas>().sort_order = -1;
         t.element(low, "Under", kCenter, Vec2(400.0f)).game_object().add_component<Image>();
       },
       kCenter, std::nullopt, 1, true},
      {"its label child is hit and passes the press up",
       [](UiScene& t, Button& b) {
         UiRect& label = t.element(b.game_object(), "Label", Vec2(0.0f), Vec2(200.0f, 80.0f));
         // Replaces the placement given to element() with the button's full rectangle, so the
         // press at the centre is sure to land on the label.
         label.stretch();
         label.game_object().add_component<Text>().raycast_target = true;
       },
       kCenter, std::nullopt, 1, true},
      {"faded-out cover does not block",
       [](UiScene& t, Button&) {
         auto& img = t.element(*t.canvas_object, "Fade", kCenter, Vec2(1280.0f, 720.0f)).game_object().add_component<Image>();
         // Same kind of cover as the blocking ones, but at zero fade alpha it must let the press
         // through although it is still active and enabled.
         img.set_fade_alpha(0.0f);
       },
       kCenter, std::nullopt, 1, true},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case keeps covers, extra canvases and held pointers from reaching the
    // next one.
    UiScene t;
    int clicks = 0;
    Button& b = t.button(*t.canvas_object, "Button", kCenter, Vec2(200.0f, 80.0f), &clicks);
    c.setup(t, b);
    t.input.pointer_down(0, c.down);
    t.tw.step();
    // Read between press and release, while the claim still belongs to a held pointer.
    EXPECT_EQ(Input::is_pointer_claimed(0), c.claimed);
    if (c.up_at) {
      // The move gets a frame of its own, so the UI sees the pointer at the new place before it
      // lifts.
      t.input.pointer_move(0, *c.up_at);
      t.tw.step();
    }
    t.input.pointer_up(0);
    t.tw.step();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ButtonTest, PressedStateTintsItsImageAndEndsWhenDisabledMidPress) {
  int clicks = 0;
  Button& b = button(*canvas_object, "Button", kCenter, Vec2(200.0f, 80.0f), &clicks);
  input.pointer_down(0, kCenter);
  tw.step();
  EXPECT_EQ(b.state(), Selectable::State::Pressed);
  std::vector<UiDrawItem> items;
  ui.collect_draw_list(items);
  // The button has no label, so its own image is the single item and items[0] can be checked for
  // the tint.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].color.r, b.colors.pressed.r);

  // Hidden while held (a panel closes): the press is dropped, the release clicks nothing.
  b.game_object().set_active(false);
  // One frame passes with the button hidden and the pointer still down. The release then meets a
  // button that is active again but no longer holds a press.
  tw.step();
  b.game_object().set_active(true);
  input.pointer_up(0);
  tw.step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b.state(), Selectable::State::Normal);
}

TEST_F(ButtonTest, APressHeldAcrossASceneLoadEndsWithoutAClick) {
  World::register_scene("UiTestNext", 90, [](World&) {});
  // Keeps the canvas and its child button alive through the load; without it, b would refer to a
  // destroyed object after the next step.
  canvas_object->dont_destroy_on_load();
  int clicks = 0;
  Button& b = button(*canvas_object, "Button", kCenter, Vec2(200.0f, 80.0f), &clicks);
  input.pointer_down(0, kCenter);
  tw.step();
  ASSERT_TRUE(b.pressed());
  tw->load_scene("UiTestNext");
  tw.step();
  EXPECT_FALSE(b.pressed());
  input.pointer_up(0);
  tw.step();
  EXPECT_EQ(clicks, 0);
  // A full tap afterwards shows that the dropped press left neither the button nor pointer 0
  // stuck.
  tap(kCenter);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersRunInOrderAndMayChangeTheSceneDuringTheClick) {
  std::vector<int> order;
  Button& b = button(*canvas_object, "Button", kCenter, Vec2(200.0f, 80.0f), nullptr);
  GameObject& panel = tw.create("Panel");
  panel.set_active(false);
  b.on_click.add_listener([&] { order.push_back(1); });
  // Hides the button, shows the panel and adds a listener while the click is still being
  // dispatched. The list being run must survive this, and the exact match with {1, 2} shows that
  // the new listener waits.
  b.on_click.add_listener([&] {
    order.push_back(2);
    b.game_object().set_active(false);  // the button hides its own panel
    panel.set_active(true);
    b.on_click.add_listener([&] { order.push_back(99); });  // joins from the next click on
  });
  tap(kCenter);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(panel.active_self());
  EXPECT_FALSE(b.click()) << "an inactive button does not click from code either";
}

TEST_F(ButtonTest, ImmediateLabelsAreDrawnOnTopForOneFrame) {
  struct Hud : Component {
    int frames = 0;
    void on_gui() override {
      // Issues the label on the first call only. The second step then shows whether the service
      // drops labels that are not issued again.
      if (frames++ == 0) gui::label({0, 0, 1280, 14}, "12.0 ms", {14, Vec4(0, 0, 0.5f, 1)});
    }
  };
  button(*canvas_object, "Button", kCenter, Vec2(200.0f, 80.0f), nullptr);
  tw.create("Hud").add_component<Hud>();
  tw.step();
  std::vector<UiDrawItem> items;
  ui.collect_draw_list(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items.back().kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items.back().text, "12.0 ms");
  // An immediate label belongs to no game object, so code that walks the draw list has to expect a
  // null object.
  EXPECT_EQ(items.back().object, nullptr);
  tw.step();
  ui.collect_draw_list(items);
  EXPECT_EQ(items.size(), 1u);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// Uses a bare TestWorld because UiScene asks for the UI service in its constructor, which would
// hide that adding a Canvas is what starts it. Finding Input without requesting it here shows that
// the canvas brings that in too.
TEST(UiServiceTest, ACanvasStartsTheUiServiceAfterInput) {
  testing_support::TestWorld tw;
  EXPECT_EQ(tw->find_service<UiService>(), nullptr);
  GameObject& c = tw.create("Canvas");
  c.add_component<Canvas>();
  // Left unplaced, so the press at 640, 360 depends on the default rectangle covering the middle
  // of the screen.
  UiRect& r = ui_element(c, "Button");
  r.game_object().add_component<Image>();
  int clicks = 0;
  r.game_object().add_component<Button>().on_click.add_listener([&] { ++clicks; });
  ASSERT_NE(tw->find_service<UiService>(), nullptr);
  tw->find_service<Input>()->pointer_down(0, Vec2(640.0f, 360.0f));
  tw.step();
  tw->find_service<Input>()->pointer_up(0);
  tw.step();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui_test
