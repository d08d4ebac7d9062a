/*
 * Turns hand-made SDL events into game input through SdlInputBackend and checks what Input reports
 * after the next frame. Most tests pass events straight to the backend; one installs a backend in
 * Input and uses SDL's own queue, which a world step then polls.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Only the type and the key symbol are set. The scancode stays zero, so the backend has to go by
// the symbol.
SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

// SDL gives finger positions as shares of the window from 0 to 1, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

struct SdlFixture : ::testing::Test {
  TestWorld tw;
  Input& input = tw->service<Input>();
  SdlInputBackend sdl;
  // Takes the event by value so that temporaries have an address, and drops the result; the focus
  // test calls handle_event itself to see it.
  void feed(SDL_Event e) { sdl.handle_event(input, &e); }
};

}  // namespace

TEST_F(SdlFixture, KeysByMeaningWithEitherModifierSide) {
  feed(key(SDL_KEYDOWN, SDLK_e));
  feed(key(SDL_KEYDOWN, SDLK_LSHIFT));
  feed(key(SDL_KEYDOWN, SDLK_RSHIFT));
  feed(key(SDL_KEYDOWN, SDLK_AC_BACK));
  tw.step(1);
  EXPECT_TRUE(Input::get_key_down(Key::E));
  EXPECT_TRUE(Input::get_key(Key::Shift));
  EXPECT_TRUE(Input::back_pressed());
  feed(key(SDL_KEYUP, SDLK_LSHIFT));  // the right one is still down
  // Auto-repeat arrives as another key-down while E is still held, and must not count as a new
  // press.
  SDL_Event repeat = key(SDL_KEYDOWN, SDLK_e);
  repeat.key.repeat = 1;
  feed(repeat);
  tw.step(1);
  EXPECT_TRUE(Input::get_key(Key::Shift));
  EXPECT_FALSE(Input::get_key_down(Key::E));
  feed(key(SDL_KEYUP, SDLK_RSHIFT));
  tw.step(1);
  EXPECT_TRUE(Input::get_key_up(Key::Shift));
}

TEST_F(SdlFixture, FingersBecomePointersInScreenPixelsAndTouchMouseIsIgnored) {
  feed(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  feed(finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f));
  // SDL also makes mouse events out of touches, marked by this id. Counting them would give one
  // finger two pointers.
  SDL_Event touch_mouse{};
  touch_mouse.type = SDL_MOUSEBUTTONDOWN;
  touch_mouse.button.which = SDL_TOUCH_MOUSEID;
  touch_mouse.button.button = SDL_BUTTON_LEFT;
  feed(touch_mouse);
  tw.step(1);
  ASSERT_EQ(Input::pointers().size(), 2u);
  // 0.5 × 1280 = 640 and 0.25 × 720 = 180. Finger 77 is pointer 0 because it landed first,
  // whatever its SDL id.
  EXPECT_EQ(Input::pointer(0)->position, Vec2(640.0f, 180.0f));
  EXPECT_TRUE(Input::pointer(1));
  EXPECT_FALSE(Input::pointer(kMousePointerId));
  feed(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  tw.step(1);
  EXPECT_EQ(Input::pointer(0)->phase, PointerPhase::Ended);
  EXPECT_EQ(Input::pointer(0)->position, Vec2(640.0f, 360.0f));
  // Pointer 0 leaves the list here, which frees its id while the other finger keeps 1.
  tw.step(1);
  feed(finger(SDL_FINGERDOWN, 99, 0.0f, 0.0f));  // takes the lowest free id again
  tw.step(1);
  EXPECT_EQ(Input::pointer(0)->phase, PointerPhase::Began);
}

TEST_F(SdlFixture, PollHandsOverInputAndPassesOtherEventsOn) {
  std::vector<Uint32> passed;
  input.set_backend(std::make_unique<SdlInputBackend>(
      [&](const void* e) { passed.push_back(static_cast<const SDL_Event*>(e)->type); }));
  // SDL's queue is shared by the whole process, and leftover events would end up in the list.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event k = key(SDL_KEYDOWN, SDLK_SPACE);
  SDL_PushEvent(&k);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  tw.step(1);
  EXPECT_TRUE(Input::get_button_down("Jump"));
  EXPECT_TRUE(tw->quit_requested());
  // The key was used up by the backend, while the quit event was both acted on and handed on.
  EXPECT_EQ(passed, std::vector<Uint32>{SDL_QUIT});
}

TEST_F(SdlFixture, FocusEventsReachInputAndStillPassOnToTheWindowOwner) {
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_FALSE(sdl.handle_event(input, &lost));
  tw.step(1);
  EXPECT_FALSE(Input::window_focused());
  input.set_pointer_capture_available(true);
  Input::request_pointer_capture(true);
  // The request is kept while the window has no focus, so the capture below starts without asking
  // again.
  tw.step(1);
  EXPECT_FALSE(Input::pointer_captured()) << "no capture for a window in the background";
  SDL_Event gained = lost;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_FALSE(sdl.handle_event(input, &gained));
  tw.step(1);
  EXPECT_TRUE(Input::window_focused());
  EXPECT_TRUE(Input::pointer_captured());
}
