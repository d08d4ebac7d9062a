/*
 * Drives the Input service of a small test world and compares what its static queries report from
 * one frame to the next. Setters called on the service instance stand for devices and scripts, a
 * step of the world runs the frame, and the queries then read the result. Key, button, axis and
 * pointer changes become visible only at the next step, so the steps between calls are part of
 * each scenario. Consuming a back press, claiming a pointer and setting the screen size act at
 * once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records, in every update, what game code sees of key E and of the back key.
struct Probe : Behaviour {
  // One entry for each update, an empty string included, so an index is the frame number since the
  // component was added.
  std::vector<std::string> seen;
  void update() override {
    std::string s;
    if (Input::get_key_down(Key::E)) s += "down ";
    if (Input::get_key(Key::E)) s += "held ";
    if (Input::get_key_up(Key::E)) s += "up ";
    if (Input::back_pressed()) s += "back ";
    seen.push_back(s);
  }
};

struct InputFixture : ::testing::Test {
  TestWorld tw;
  // Members are initialised in declaration order, so tw has to stay above this reference, which is
  // taken from it.
  Input& input = tw->service<Input>();
};

}  // namespace

TEST_F(InputFixture, KeyDownAndUpLastOneFrameEach) {
  Probe& probe = tw.create("probe").add_component<Probe>();
  // press_key lets go by itself: one frame down and held, one frame up, then nothing, which fills
  // the first three entries.
  input.press_key(Key::E);
  tw.step(3);
  input.hold_key(Key::E);
  tw.step(2);
  input.release_key(Key::E);
  tw.step(1);
  input.hold_key(Key::E);  // press and release between two frames: still one frame down
  input.release_key(Key::E);
  tw.step(2);
  // The steps add up to 3 + 2 + 1 + 2 = 8 updates, hence eight entries. The trailing spaces come
  // from the way Probe joins its words.
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"down held ", "up ", "", "down held ", "held ", "up ",
                                                  "down held ", "up "}));
}

TEST_F(InputFixture, BackKeyFromEverySource) {
  using Press = void (*)(Input&);
  const Press presses[] = {
      [](Input& in) { in.hold_key(Key::Escape); },
      [](Input& in) { in.press_back(); },
      [](Input& in) { in.set_gamepad_button(GamepadButton::B, true); },
      [](Input& in) { in.set_gamepad_button(GamepadButton::Back, true); },
  };
  for (Press press : presses) {
    press(input);
    tw.step(1);
    EXPECT_TRUE(Input::back_pressed());
    tw.step(1);
    EXPECT_FALSE(Input::back_pressed());  // held or not, only the first frame counts
    // Lets go of each source, whichever one this pass used, and runs a frame so that the next pass
    // starts with nothing held.
    input.release_key(Key::Escape);
    input.set_gamepad_button(GamepadButton::B, false);
    input.set_gamepad_button(GamepadButton::Back, false);
    tw.step(1);
  }
}

TEST_F(InputFixture, ConsumedBackPressIsNoEscapeKeyPressEither) {
  input.press_key(Key::Escape);
  tw.step(1);
  EXPECT_TRUE(Input::get_key_down(Key::Escape));
  // Takes effect within the frame: the back press and the down edge of Escape disappear together,
  // while the held state stays.
  Input::consume_back();
  EXPECT_FALSE(Input::back_pressed());
  EXPECT_FALSE(Input::get_key_down(Key::Escape));
  EXPECT_TRUE(Input::get_key(Key::Escape)) << "still held";
  // The release that belongs to press_key falls in this frame, so the second press starts from a
  // key that is up.
  tw.step(1);
  input.press_key(Key::Escape);
  tw.step(1);
  EXPECT_TRUE(Input::get_key_down(Key::Escape)) << "the next press is new";
}

TEST_F(InputFixture, KeyAxesAreSmoothedAndRawAxesAreNot) {
  input.hold_key(Key::D);
  tw.step(1);
  EXPECT_EQ(Input::get_axis_raw("Horizontal"), 1.0f);
  EXPECT_NEAR(Input::get_axis("Horizontal"), 0.05f, 1e-5f);  // 3 units/s × 1/60 s
  // With the frame before, 20 frames × 0.05 = 1.0, the full value.
  tw.step(19);
  EXPECT_NEAR(Input::get_axis("Horizontal"), 1.0f, 1e-5f);
  input.release_key(Key::D);
  input.hold_key(Key::Left);  // reversing snaps through 0
  tw.step(1);
  // From 1.0 the value jumps to 0 and takes one step of 0.05 the other way. Without the snap it
  // would still be at 0.95.
  EXPECT_NEAR(Input::get_axis("Horizontal"), -0.05f, 1e-5f);
  EXPECT_EQ(Input::get_axis_raw("Horizontal"), -1.0f);
  input.release_key(Key::Left);
  // One step of 0.05 is enough to bring -0.05 back to 0, while the raw axis drops to 0 without
  // steps.
  tw.step(1);
  EXPECT_NEAR(Input::get_axis("Horizontal"), 0.0f, 1e-5f);
  EXPECT_EQ(Input::get_axis_raw("Horizontal"), 0.0f);

  input.hold_key(Key::W);  // smoothing goes on in frames where nobody reads the axis
  tw.step(10);
  EXPECT_NEAR(Input::get_axis("Vertical"), 0.5f, 1e-4f);
}

TEST_F(InputFixture, AxisSourcesCombineByLargestMagnitude) {
  struct Case {
    float virtual_value, scripted, stick;
    bool key_s;
    float expected;
  } cases[] = {
      {0.5f, 0.0f, 0.0f, false, 0.5f},     // the on-screen stick alone
      {0.5f, -0.8f, 0.0f, false, -0.8f},   // a test script wins by magnitude
      {0.3f, 0.0f, 0.1f, false, 0.3f},     // the pad stick inside its dead zone is 0
      {0.0f, 0.0f, 1.0f, false, 1.0f},
      {0.2f, 0.0f, 0.0f, true, -1.0f},     // held key (raw)
      {2.0f, 0.0f, 0.0f, false, 1.0f},     // virtual values are clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.virtual_value << " " << c.scripted << " " << c.stick << " " << c.key_s);
    Input::set_virtual_axis("Vertical", c.virtual_value);
    input.set_axis("Vertical", c.scripted);
    input.set_gamepad_axis(GamepadAxis::LeftY, c.stick);
    if (c.key_s) input.hold_key(Key::S);
    // The clean-up of the previous pass leaves the axis at 0 and no expected value is 0, so
    // equality here would mean that a source took effect too early.
    EXPECT_NE(Input::get_axis_raw("Vertical"), c.expected);  // nothing before the next frame
    tw.step(1);
    EXPECT_NEAR(Input::get_axis_raw("Vertical"), c.expected, 1e-5f);
    input.release_key(Key::S);
    Input::set_virtual_axis("Vertical", 0.0f);
    input.set_axis("Vertical", 0.0f);
    input.set_gamepad_axis(GamepadAxis::LeftY, 0.0f);
    // A smoothed key axis needs 20 frames to get from full to 0 at 0.05 a frame, so 30 leave
    // nothing over for the next case.
    tw.step(30);
  }
}

TEST_F(InputFixture, ButtonsFromKeysPadScriptsAndVirtualSources) {
  using Hold = void (*)(Input&, bool);
  // Each entry holds "Jump" through one source for true and lets it go for false, so the loop can
  // expect the same down, held and up frames from each.
  const Hold holds[] = {
      [](Input& in, bool d) { d ? in.hold_key(Key::Space) : in.release_key(Key::Space); },
      [](Input& in, bool d) { in.set_gamepad_button(GamepadButton::A, d); },
      [](Input& in, bool d) { d ? in.hold_button("Jump") : in.release_button("Jump"); },
      [](Input&, bool d) { Input::set_virtual_button("Jump", d); },
  };
  for (Hold hold : holds) {
    hold(input, true);
    tw.step(1);
    EXPECT_TRUE(Input::get_button_down("Jump"));
    EXPECT_TRUE(Input::get_button("Jump"));
    tw.step(1);
    EXPECT_FALSE(Input::get_button_down("Jump"));
    EXPECT_TRUE(Input::get_button("Jump"));
    hold(input, false);
    tw.step(1);
    EXPECT_TRUE(Input::get_button_up("Jump"));
    EXPECT_FALSE(Input::get_button("Jump"));
  }
  input.bind_button("Interact", Key::E);
  input.press_key(Key::E);
  tw.step(1);
  EXPECT_TRUE(Input::get_button_down("Interact"));

  // Emptied so that the counts below cover only the misspelled names.
  tw.log().clear();
  EXPECT_FALSE(Input::get_button("Jmup"));
  EXPECT_EQ(Input::get_axis("Horizonal"), 0.0f);
  EXPECT_FALSE(Input::get_button_down("Jmup"));
  // "Jmup" was asked for twice, through two different queries, yet it is reported once. An unknown
  // name reads as false or 0 instead of stopping the game.
  EXPECT_EQ(tw.log().count("Input: no button named 'Jmup'"), 1);
  EXPECT_EQ(tw.log().count("Input: no axis named 'Horizonal'"), 1);
}

// A rebinding replaces what holds a button: the new inputs hold it, the old key no longer does,
// and a virtual source (an on-screen zone) still does.
TEST_F(InputFixture, ReplacedButtonInputsHoldItAndTheOldOnesNoLonger) {
  // The last list holds mouse buttons: 1 is the right button used by a case below, and no case
  // presses 7.
  input.set_button_inputs("Interact", {Key::G}, {GamepadButton::Y}, {1, 7});
  input.set_gamepad_connected(true);
  struct Case {
    const char* name;
    // These lambdas capture the fixture, so they need std::function where the tests above manage
    // with plain function pointers.
    std::function<void(bool)> hold;
    bool holds;
  } cases[] = {
      {"the old key E", [&](bool d) { d ? input.hold_key(Key::E) : input.release_key(Key::E); }, false},
      {"the new key G", [&](bool d) { d ? input.hold_key(Key::G) : input.release_key(Key::G); }, true},
      {"pad Y", [&](bool d) { input.set_gamepad_button(GamepadButton::Y, d); }, true},
      {"pad A (no longer)", [&](bool d) { input.set_gamepad_button(GamepadButton::A, d); }, false},
      {"right mouse button", [&](bool d) { input.set_mouse_button(1, d); }, true},
      {"a zone holding the button", [&](bool d) { Input::set_virtual_button("Interact", d); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hold(true);
    tw.step(1);
    EXPECT_EQ(Input::get_button_down("Interact"), c.holds);
    c.hold(false);
    tw.step(1);
    // Checked for the inputs that hold the button and for those that do not, so no case leaves it
    // held for the next one.
    EXPECT_FALSE(Input::get_button("Interact"));
  }
}

TEST_F(InputFixture, VirtualKeysCombineWithRealOnesAndClearOnSceneUnload) {
  Input::set_virtual_key(Key::E, true);
  EXPECT_FALSE(Input::get_key(Key::E));
  tw.step(1);
  EXPECT_TRUE(Input::get_key_down(Key::E));
  input.hold_key(Key::E);
  // The real key goes down and the virtual one lets go between the same two frames. Their
  // combination never reads up, so E stays held without an up edge.
  Input::set_virtual_key(Key::E, false);
  tw.step(1);
  EXPECT_TRUE(Input::get_key(Key::E));
  EXPECT_FALSE(Input::get_key_up(Key::E));

  Input::set_virtual_key(Key::F, true);
  Input::set_virtual_axis("Horizontal", 1.0f);
  tw.step(1);
  // Lets go of virtual keys and axes as if the game had done so: F still gets its up edge in the
  // next frame instead of just vanishing.
  input.scene_unloading();
  tw.step(1);
  EXPECT_TRUE(Input::get_key_up(Key::F));
  EXPECT_EQ(Input::get_axis_raw("Horizontal"), 0.0f);
}

TEST_F(InputFixture, PointerPhasesAndDeltas) {
  // Gives -1 for an id without a pointer, so a missing pointer fails the comparison instead of
  // dereferencing null.
  auto phase = [](int id) { return Input::pointer(id) ? static_cast<int>(Input::pointer(id)->phase) : -1; };
  input.pointer_down(3, {100.0f, 200.0f});
  tw.step(1);
  ASSERT_EQ(Input::pointers().size(), 1u);
  EXPECT_EQ(phase(3), static_cast<int>(PointerPhase::Began));
  input.pointer_move(3, {110.0f, 190.0f});
  tw.step(1);
  EXPECT_EQ(phase(3), static_cast<int>(PointerPhase::Moved));
  // The delta covers the last frame, (110 - 100, 190 - 200), while start_position stays where the
  // pointer went down.
  EXPECT_EQ(Input::pointer(3)->delta, Vec2(10.0f, -10.0f));
  EXPECT_EQ(Input::pointer(3)->start_position, Vec2(100.0f, 200.0f));
  tw.step(1);
  EXPECT_EQ(phase(3), static_cast<int>(PointerPhase::Stationary));
  EXPECT_EQ(Input::pointer(3)->delta, Vec2(0.0f));
  input.pointer_up(3);
  tw.step(1);
  EXPECT_EQ(phase(3), static_cast<int>(PointerPhase::Ended));
  // An ended pointer stays in the list for its one Ended frame and is gone in the next.
  tw.step(1);
  EXPECT_TRUE(Input::pointers().empty());

  // A tap shorter than a frame still begins in one frame and ends in the next.
  input.pointer_down(0, {5.0f, 5.0f});
  input.pointer_up(0);
  tw.step(1);
  EXPECT_EQ(phase(0), static_cast<int>(PointerPhase::Began));
  tw.step(1);
  EXPECT_EQ(phase(0), static_cast<int>(PointerPhase::Ended));
}

TEST_F(InputFixture, MouseLeftButtonIsAPointerAndMovesGiveDeltas) {
  input.set_mouse_position({10.0f, 10.0f});
  // This frame settles the starting position, so the next delta is measured from (10, 10).
  tw.step(1);
  input.set_mouse_position({20.0f, 5.0f});
  input.set_mouse_button(0, true);
  input.add_mouse_wheel({0.0f, 2.0f});
  tw.step(1);
  EXPECT_EQ(Input::mouse_delta(), Vec2(10.0f, -5.0f));
  // The mouse axes scale by 0.1: 10 pixels give 1.0, -5 pixels give 0.5 as y is flipped, and 2
  // wheel units give 0.2.
  EXPECT_NEAR(Input::get_axis("Mouse X"), 1.0f, 1e-6f);
  EXPECT_NEAR(Input::get_axis("Mouse Y"), 0.5f, 1e-6f);  // up is positive
  EXPECT_NEAR(Input::get_axis("Mouse ScrollWheel"), 0.2f, 1e-6f);
  EXPECT_TRUE(Input::get_mouse_button_down(0));
  EXPECT_TRUE(Input::get_button_down("Fire1"));
  // The same press shows up three ways: as mouse button 0, as "Fire1" and as a pointer with its
  // own id.
  const Pointer* p = Input::pointer(kMousePointerId);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->phase, PointerPhase::Began);
  EXPECT_EQ(p->position, Vec2(20.0f, 5.0f));
  input.set_mouse_position({30.0f, 5.0f});
  tw.step(1);
  EXPECT_EQ(Input::pointer(kMousePointerId)->phase, PointerPhase::Moved);
  // The wheel value belongs to one frame and falls back to 0 when no new movement was added.
  EXPECT_EQ(Input::mouse_wheel(), Vec2(0.0f));
  input.set_mouse_button(0, false);
  tw.step(1);
  EXPECT_EQ(Input::pointer(kMousePointerId)->phase, PointerPhase::Ended);
  EXPECT_TRUE(Input::get_mouse_button_up(0));
}

TEST_F(InputFixture, ClaimsLastUntilThePointerEnds) {
  EXPECT_FALSE(Input::claim_pointer(1));  // no such pointer
  input.pointer_down(1, {1.0f, 1.0f});
  input.pointer_down(2, {2.0f, 2.0f});
  tw.step(1);
  EXPECT_TRUE(Input::claim_pointer(1));
  // A claim is exclusive: a second attempt on the same pointer fails, and pointer 2 is not
  // affected.
  EXPECT_FALSE(Input::claim_pointer(1));
  EXPECT_FALSE(Input::is_pointer_claimed(2));
  input.pointer_move(1, {9.0f, 9.0f});
  tw.step(1);
  EXPECT_TRUE(Input::is_pointer_claimed(1));
  input.pointer_up(1);
  tw.step(1);
  EXPECT_TRUE(Input::is_pointer_claimed(1));  // still the claimant's in its Ended frame
  // The same id goes down again straight after its Ended frame, the closest a new touch comes to
  // inheriting the old claim.
  input.pointer_down(1, {1.0f, 1.0f});
  tw.step(1);
  EXPECT_EQ(Input::pointer(1)->phase, PointerPhase::Began);
  EXPECT_FALSE(Input::is_pointer_claimed(1));  // a new touch is free again
  EXPECT_TRUE(Input::claim_pointer(2));
  // Claims are dropped at once, without a step, although pointer 2 is still down.
  input.scene_unloading();
  EXPECT_FALSE(Input::is_pointer_claimed(2));
}

TEST_F(InputFixture, ScreenSizeAndKeyNames) {
  EXPECT_EQ(Input::screen_size(), Vec2(1280.0f, 720.0f));
  input.set_screen_size(800, 600);
  EXPECT_EQ(Input::screen_size(), Vec2(800.0f, 600.0f));
  // Names must survive the round trip for each key, so two keys sharing a name would fail here.
  for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(key_from_name(key_name(static_cast<Key>(k))), static_cast<Key>(k));
  EXPECT_EQ(key_from_name("escape"), Key::Escape);
  // An unknown name gives an empty result, which cannot be mistaken for a key.
  EXPECT_FALSE(key_from_name("Hyper"));
}
