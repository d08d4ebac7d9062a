#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A decoded picture: RGBA8 pixels, rows from the top, straight (not premultiplied) alpha. The
// UI makes sprites and textures from it; the platform layer knows nothing of either.
struct ImagePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool valid() const {
    return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  }
  // Memory the pixels take.
  size_t bytes() const { return rgba.size(); }
};

}  // namespace engine
