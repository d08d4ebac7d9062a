// The binding table: rebinding swaps instead of losing an input, reset, the saved text (also
// damaged), and what it reads through Input.
#include <gtest/gtest.h>

#include "engine/input/BindingTable.h"
#include "engine/input/Input.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Slots 0 and 1 take keys or mouse buttons and slot 2 takes the pad. Slot 1 is empty for pickup
// and drop and filled for shoot, so the tests can move a binding into an empty slot and also swap
// two slots of one action.
BindingTable small_table() {
  BindingTable t;
  t.add("pickup", "Pick up", Binding::key(Key::Q), {}, Binding::pad(GamepadButton::X));
  t.add("drop", "Drop", Binding::key(Key::X), {}, Binding::pad(GamepadButton::Y));
  t.add("shoot", "Shoot", Binding::key(Key::Space), Binding::mouse(0), Binding::pad(GamepadButton::RightShoulder));
  return t;
}

// The result of find is used unchecked, so id must be an action of the table and s from 0 to 2.
Binding slot(const BindingTable& t, const char* id, int s) { return t.find(id)->bound[s]; }

TEST(BindingTable, RebindingSwapsWithTheHolderAndNamesIt) {
  struct Case {
    const char* name;
    const char* action;
    int slot;
    Binding to;
    // Expected swap (other id empty: none), then where the old binding went.
    const char* other;
    // Slot and binding of the other action after the swap. An empty binding means it got nothing
    // back, because the slot that was rebound held nothing.
    int other_slot;
    Binding other_now;
  } cases[] = {
      {"a free key: no swap", "pickup", 0, Binding::key(Key::G), "", 0, {}},
      {"drop's key: drop gets Q", "pickup", 0, Binding::key(Key::X), "drop", 0, Binding::key(Key::Q)},
      {"shoot's mouse into an empty slot: shoot is left without", "pickup", 1, Binding::mouse(0), "shoot", 1, {}},
      {"a pad button held by another", "drop", 2, Binding::pad(GamepadButton::X), "pickup", 2,
       Binding::pad(GamepadButton::Y)},
      {"the action's own other slot: the slots trade", "shoot", 0, Binding::mouse(0), "shoot", 1,
       Binding::key(Key::Space)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BindingTable t = small_table();
    const std::string before = t.save();
    // Starts as the opposite of the expected answer, so the check proves that rebind wrote it.
    bool ok = false;
    // Pickup holds Q in slot 0 and asks for X, which drop holds. Pickup gets X and drop gets Q, so
    // the swap reports that it took X and gave Q.
    auto swap = t.rebind(c.action, c.slot, c.to, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(slot(t, c.action, c.slot), c.to);
    if (std::string(c.other).empty()) {
      // A missing swap is not a failure: ok tells whether the binding was made, the return value
      // only whether another slot had to change.
      EXPECT_FALSE(swap.has_value());
      continue;
    }
    ASSERT_TRUE(swap.has_value());
    EXPECT_EQ(swap->other_id, c.other);
    EXPECT_EQ(swap->other_slot, c.other_slot);
    EXPECT_EQ(swap->took, c.to);
    EXPECT_EQ(swap->gave, c.other_now);
    // The report and the table must agree, so the other slot is read from the table as well.
    EXPECT_EQ(slot(t, c.other, c.other_slot), c.other_now);
    t.reset();
    EXPECT_EQ(t.save(), before) << "reset brings every default back";
  }
}

// A refused rebind returns no swap, just like a rebind to a free key. Only ok tells the two apart,
// so it starts as true here and must be cleared.
TEST(BindingTable, BindingsThatDoNotFitChangeNothing) {
  struct Case {
    const char* name;
    const char* action;
    int slot;
    Binding to;
  } cases[] = {
      {"unknown action", "jump", 0, Binding::key(Key::J)},
      {"pad button in a key slot", "drop", 0, Binding::pad(GamepadButton::A)},
      {"key in the pad slot", "drop", 2, Binding::key(Key::J)},
      {"slot out of range", "drop", 3, Binding::key(Key::J)},
      {"key code out of range", "drop", 0, Binding{Binding::Kind::Key, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BindingTable t = small_table();
    const std::string before = t.save();
    bool ok = true;
    EXPECT_FALSE(t.rebind(c.action, c.slot, c.to, &ok).has_value());
    EXPECT_FALSE(ok);
    // The saved text stands for the whole table, so a half-made change in any saved slot would
    // show.
    EXPECT_EQ(t.save(), before);
  }
}

TEST(BindingTable, SavedTextReadsBackAndDamagedTextLeavesNoInputOnTwoActions) {
  BindingTable t = small_table();
  // Drop holds X, so this swaps and drop ends up with Q. The text saved below therefore carries a
  // change in an action that was not rebound itself.
  t.rebind("pickup", 0, Binding::key(Key::X));
  t.rebind("shoot", 2, Binding::pad(GamepadButton::A));
  // Starts from the defaults, so a changed binding that load missed would make the two texts
  // differ.
  BindingTable back = small_table();
  EXPECT_TRUE(back.load(t.save()));
  EXPECT_EQ(back.save(), t.save());

  struct Case {
    const char* name;
    const char* text;
    // An empty hint means the action has no key left. When both ask for G, pickup comes first and
    // keeps it, and drop does not go back to its default X.
    std::string pickup, drop;  // hints after loading
  } cases[] = {
      {"empty: defaults", "", "Q", "X"},
      {"unknown action and key are skipped", "jump=K:J,,;pickup=K:Nope,,;drop=K:G,,", "Q", "G"},
      {"two actions on one key: the later loses it", "pickup=K:G,,;drop=K:G,,", "G", ""},
      {"wrong kind in a slot", "pickup=P:A,,K:Q", "Q", "X"},
      {"garbage", ";;==,,;\xff", "Q", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BindingTable l = small_table();
    // The return value is not checked, since what counts for these rows is the bindings left in
    // the table.
    l.load(c.text);
    EXPECT_EQ(l.hint("pickup"), c.pickup);
    EXPECT_EQ(l.hint("drop"), c.drop);
  }
}

TEST(BindingTable, ReadsItsBindingsThroughInput) {
  testing_support::TestWorld tw;
  Input& input = tw->service<Input>();
  BindingTable t = small_table();
  // G is free, so no swap takes place and Q is left without an action. That is why pressing Q
  // further down must do nothing.
  t.rebind("pickup", 0, Binding::key(Key::G));
  input.press_key(Key::G);
  tw.step();
  EXPECT_TRUE(t.down("pickup"));
  EXPECT_TRUE(t.held("pickup"));
  input.press_key(Key::Q);  // no longer pick up's
  tw.step();
  EXPECT_FALSE(t.down("pickup"));
  input.set_gamepad_connected(true);
  input.set_gamepad_button(GamepadButton::X, true);
  input.set_mouse_button(0, true);
  tw.step();
  EXPECT_TRUE(t.down("pickup")) << "pad X";
  EXPECT_TRUE(t.down("shoot")) << "left mouse button";
  // Nothing is released before this step, so the pad button is still held but no longer newly
  // pressed: down turns false and held stays true.
  tw.step();
  EXPECT_FALSE(t.down("pickup"));
  EXPECT_TRUE(t.held("pickup"));
  // The second argument adds the pad slot. Without it the hints above show just "Q" for pickup,
  // although pad X is bound to it too.
  EXPECT_EQ(t.hint("shoot", true), "Space / Mouse Left / Pad RB");
}

}  // namespace
