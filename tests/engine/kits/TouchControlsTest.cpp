// The on-screen stick and the touch zones of the touch-controls kit.
#include "TouchKitFixture.h"

namespace kits_test {
namespace {

class TouchControlsTest : public TouchKitFixture {};

TEST_F(TouchControlsTest, StickDrivesTheAxesAndReleasesToZero) {
  input.pointer_down(3, kStickCenter + Vec2(50.0f, 0.0f));
  settle();
  EXPECT_TRUE(Input::is_pointer_claimed(3));
  EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 0.0f);
  EXPECT_EQ(stick->knob->anchored_position, Vec2(50.0f, 0.0f));

  // Up on screen is +Vertical; beyond the rim the vector is clamped to length 1, and the stick
  // keeps the finger outside its rect.
  input.pointer_move(3, kStickCenter + Vec2(0.0f, -300.0f));
  settle();
  EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 1.0f);
  EXPECT_EQ(stick->knob->anchored_position, Vec2(0.0f, -100.0f));

  input.pointer_up(3);
  settle();
  EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 0.0f);
  EXPECT_EQ(stick->knob->anchored_position, Vec2(0.0f));
  EXPECT_FALSE(stick->held());

  // Hidden the stick still works (only its graphics go); deactivated mid-drag it lets go.
  controls->show_stick(false);
  std::vector<UiDrawItem> drawn;
  ui.collect_draw_list(drawn);
  for (auto& item : drawn) EXPECT_NE(item.object->name(), "Stick");
  input.pointer_down(4, kStickCenter + Vec2(-100.0f, 0.0f));
  settle();
  EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), -1.0f);
  stick->game_object().set_active(false);
  tw.step();
  EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), 0.0f);
}

TEST_F(TouchControlsTest, ZoneFiveEmulatesEOnlyWhileEnabled) {
  ASSERT_NE(controls->zone(5), nullptr);
  EXPECT_EQ(controls->zone(5)->key, Key::E);
  EXPECT_EQ(controls->zone(6), nullptr);
  EXPECT_EQ(controls->zone_count(), 6);
  EXPECT_EQ(controls->stick(), stick);
  EXPECT_EQ(TouchControls::current(), controls);

  input.pointer_down(0, zone_center(5));
  settle();
  EXPECT_TRUE(Input::get_key(Key::E));
  EXPECT_FALSE(Input::get_key(Key::F));
  tw.step(5);
  EXPECT_TRUE(Input::get_key(Key::E)) << "held as long as the finger stays";
  input.pointer_up(0);
  settle();
  EXPECT_FALSE(Input::get_key(Key::E));

  // Disabled and hidden: nothing is emulated and the touch is not taken.
  ASSERT_TRUE(controls->enable_zone(5, false));
  ASSERT_TRUE(controls->show_zone(5, false));
  EXPECT_FALSE(controls->enable_zone(9, false));
  input.pointer_down(0, zone_center(5));
  settle();
  EXPECT_FALSE(Input::get_key(Key::E));
  EXPECT_FALSE(Input::is_pointer_claimed(0));
  input.pointer_up(0);
  tw.step();

  // Enabled but hidden: it works unseen. Disabled while held: the key lets go.
  controls->enable_zone(5, true);
  input.pointer_down(1, zone_center(5));
  settle();
  EXPECT_TRUE(Input::get_key(Key::E));
  controls->enable_zone(5, false);
  tw.step(2);
  EXPECT_FALSE(Input::get_key(Key::E));
  input.pointer_up(1);
  tw.step();
  EXPECT_FALSE(Input::get_key(Key::E));

  // A zone hidden under an inactive root is still found by index.
  controls->game_object().set_active(false);
  EXPECT_NE(controls->zone(5), nullptr);
  EXPECT_EQ(TouchControls::current(), nullptr);
}

}  // namespace
}  // namespace kits_test
