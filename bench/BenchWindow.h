#pragma once
// The window the rendered benchmarks draw into: 1280×720 without vsync, on X11 when a display
// is set (Xvfb too), else SDL's offscreen driver.
#include <cstdlib>

#include "engine/render/Window.h"

inline engine::WindowOptions bench_window_options() {
  engine::WindowOptions options;
  options.width = 1280;
  options.height = 720;
  options.vsync = false;
  options.resizable = false;
  const char* display = std::getenv("DISPLAY");
  options.video_driver = display && *display ? "x11" : "offscreen";
  return options;
}
