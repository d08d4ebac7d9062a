// Input recorded frame by frame plays back the same to the game: what a probe reads in every
// update of the replay is what it read in the recorded run, with the scripted source gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Everything the game can read, written as one line per update.
struct Reader : Behaviour {
  std::vector<std::string> seen;
  void update() override {
    char buf[512];
    const Pointer* touch = Input::pointer(0);
    std::snprintf(buf, sizeof buf,
                  "E%d%d%d J%d%d H%.4f V%.4f MX%.3f m%d%d (%.1f,%.1f) back%d pad%d %.2f touch %s %.1f,%.1f d%.1f ptrs%zu "
                  "scr%dx%d virt%.2f",
                  Input::get_key(Key::E), Input::get_key_down(Key::E), Input::get_key_up(Key::E),
                  Input::get_button("Jump"), Input::get_button_down("Jump"), Input::get_axis("Horizontal"),
                  Input::get_axis("Vertical"), Input::get_axis("Mouse X"), Input::get_mouse_button(0),
                  Input::get_mouse_button_down(1), Input::mouse_position().x, Input::mouse_position().y,
                  Input::back_pressed(), Input::gamepad_connected(), Input::get_gamepad_axis(GamepadAxis::LeftX),
                  touch ? (touch->phase == PointerPhase::Began ? "began" : touch->phase == PointerPhase::Ended ? "ended" : "on") : "-",
                  touch ? touch->position.x : 0.0f, touch ? touch->position.y : 0.0f, touch ? touch->delta.x : 0.0f,
                  Input::pointers().size(), Screen::width(), Screen::height(), Input::get_axis("Stick"));
    seen.emplace_back(buf);
  }
};




}  // namespace

TEST(InputReplay, PlaybackGivesTheGameWhatTheRecordedRunRead) {
  const std::function<void(Input&, int)> feed = [](Input& in, int f) {
    switch (f) {
      case 1: in.hold_key(Key::E); in.set_axis("Vertical", 0.75f); break;
      case 3: in.press_key(Key::E); break;  // a release and a press in one frame
      case 4: in.hold_key(Key::D); in.press_button("Jump"); break;
      case 6: in.pointer_down(0, Vec2(100.0f, 200.0f)); in.set_mouse_position(Vec2(10.0f, 10.0f)); break;
      case 7: in.pointer_move(0, Vec2(130.0f, 190.0f)); in.set_mouse_button(0, true); in.set_mouse_position(Vec2(30.0f, 5.0f)); break;
      case 8: in.pointer_up(0); in.set_mouse_button(0, false); in.set_mouse_button(1, true); break;
      case 9: in.set_gamepad_connected(true); in.set_gamepad_axis(GamepadAxis::LeftX, 0.8f); in.press_back(); break;
      case 10: in.set_screen_size(800, 600); Input::set_virtual_axis("Stick", -0.5f); in.release_key(Key::D); break;
      case 12: in.set_gamepad_connected(false); Input::set_virtual_axis("Stick", 0.0f); break;
      default: break;
    }
  };
  constexpr int kFrames = 16;
  std::vector<std::string> recorded_states, recorded_reads;
  {
    TestWorld tw;
    Reader& r = tw.create("reader").add_component<Reader>();
    Input& in = tw->service<Input>();
    in.set_recording(true);
    for (int f = 0; f < kFrames; ++f) {
      feed(in, f);
      tw.step();
      recorded_states.push_back(in.latched_state());
    }
    recorded_reads = r.seen;
  }
  Screen::set_size(1280, 720);
  TestWorld tw;
  Reader& r = tw.create("reader").add_component<Reader>();
  Input& in = tw->service<Input>();
  in.set_playback(true);
  for (int f = 0; f < kFrames; ++f) {
    ASSERT_TRUE(in.play_state(recorded_states[static_cast<size_t>(f)])) << f;
    in.hold_key(Key::A);  // the player's own input is not played in a replay
    tw.step();
  }
  ASSERT_EQ(r.seen.size(), recorded_reads.size());
  for (size_t i = 0; i < recorded_reads.size(); ++i) EXPECT_EQ(r.seen[i], recorded_reads[i]) << "frame " << i;
  Screen::set_size(1280, 720);
}

TEST(InputReplay, AStateThatDoesNotDecodeIsRefused) {
  TestWorld tw;
  Input& in = tw->service<Input>();
  in.set_recording(true);
  in.pointer_down(0, Vec2(1.0f, 2.0f));
  in.set_axis("Vertical", 1.0f);
  tw.step();
  const std::string good = in.latched_state();
  ASSERT_TRUE(Input::valid_state(good));
  // Every cut of a good state is refused, as are a wrong version and trailing bytes.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(Input::valid_state(good.substr(0, n))) << n;
  EXPECT_FALSE(Input::valid_state(good + "x"));
  std::string other_version = good;
  other_version[0] = 9;
  EXPECT_FALSE(Input::valid_state(other_version));
  EXPECT_FALSE(in.play_state(other_version));
}
