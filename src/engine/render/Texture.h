#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// An RGBA8 image in memory, rows from the top. Share it through TexturePtr; the renderer uploads
// it once and again whenever `version` changes (bump it after editing the pixels).
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes
  bool repeat = true;           // wrap (tiled floors) or clamp (sprites)
  bool smooth = true;           // linear filtering, else nearest
  uint64_t version = 0;

  bool valid() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height * 4;
  }
  // A width x height texture of one colour (0..255 per channel).
  static std::shared_ptr<Texture> solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
