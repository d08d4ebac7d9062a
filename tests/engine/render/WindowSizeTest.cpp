// The window's full-screen toggle on a bare X server (Xvfb, nothing managing windows): the
// drawn picture fills the window whatever size it goes to, and a second toggle brings back the
// window's own size. Without a display the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(WindowSize, TheFullScreenToggleResizesTheWindowBothWays) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display: run under xvfb-run";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  testing_support::TestWorld tw;
  Renderer& renderer = tw->service<Renderer>();
  WindowOptions options;
  options.width = 400;
  options.height = 240;
  options.vsync = false;
  options.video_driver = "x11";
  std::string error;
  ASSERT_TRUE(renderer.open(options, &error)) << error;
  GameObject& cam = tw.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.add_component<Camera>();
  Window& window = *renderer.window();
  // Frames until the window system has answered the requests.
  auto settle = [&] {
    for (int i = 0; i < 10; ++i) tw.step();
  };
  settle();
  ASSERT_EQ(Screen::width(), 400);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    window.set_fullscreen(true);
    settle();
    EXPECT_TRUE(window.fullscreen());
    EXPECT_GT(Screen::width(), 400) << "the picture takes the whole display";
    EXPECT_EQ(Screen::width(), window.drawable_width());
    window.set_fullscreen(false);
    settle();
    EXPECT_FALSE(window.fullscreen());
    EXPECT_EQ(Screen::width(), 400) << "the second toggle brings back the window's size";
    EXPECT_EQ(Screen::height(), 240);
  }
}

}  // namespace
