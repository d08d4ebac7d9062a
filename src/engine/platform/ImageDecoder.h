#pragma once
// Decodes an image file held in memory (PNG, JPEG, GIF or BMP; other formats are refused) into
// a Sprite. The size is read from the header first: pictures larger than kMaxSide on a side
// are refused before any pixel is decoded.
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine {

struct DecodedImage {
  SpritePtr sprite;   // null on failure
  std::string error;  // why it failed: the decoder's reason, or "image too large (W x H)"
  explicit operator bool() const { return sprite != nullptr; }
};

class ImageDecoder {
 public:
  static constexpr int kMaxSide = 4096;
  // RGBA8 pixels, rows from the top; `name` names the sprite in logs.
  static DecodedImage decode(std::string_view bytes, std::string name = {});
};

}  // namespace engine
