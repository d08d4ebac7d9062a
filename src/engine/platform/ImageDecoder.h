#pragma once
// Decodes an image file held in memory (PNG, JPEG, GIF or BMP; other formats are refused) into
// RGBA8 pixels. The size is read from the header first: pictures larger than kMaxSide on a side
// are refused before any pixel is decoded, and a picture larger than the caller's limit is
// scaled down (keeping its proportions) right after decoding, so that only the smaller copy is
// kept.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/ImagePixels.h"

namespace engine {

struct DecodedImage {
  ImagePixels pixels;  // empty on failure
  std::string error;   // why it failed: the decoder's reason, or "image too large (W x H)"
  explicit operator bool() const { return pixels.valid(); }
};

// Width and height a picture's header declares.
struct ImageSize {
  int width = 0;
  int height = 0;
};

class ImageDecoder {
 public:
  // Larger pictures are refused unread [Limit: a decode holds at most 4096 x 4096 x 4 bytes].
  static constexpr int kMaxSide = 4096;

  // The size the header declares, or nothing (with the reason in `error`, when given) for bytes
  // that are no picture of a known format, or one larger than kMaxSide on a side.
  static std::optional<ImageSize> size_of(std::string_view bytes, std::string* error = nullptr);
  // The size a picture of `size` is decoded at with the side limit `max_side` (>= 1).
  static ImageSize fitted(ImageSize size, int max_side);
  // Decodes the picture; one larger than `max_side` on a side comes out scaled down to fit
  // [Limit: 1..kMaxSide].
  static DecodedImage decode(std::string_view bytes, int max_side = kMaxSide);
};

}  // namespace engine
