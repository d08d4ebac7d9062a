#pragma once

namespace engine {

// Size of the drawable area in pixels. The window keeps it current (resizes, fullscreen);
// headless runs and tests see 1280 x 720 unless they set another size.
struct Screen {
  static int width();
  static int height();
  static void set_size(int width, int height);  // sizes below 1 are taken as 1
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
};

}  // namespace engine
