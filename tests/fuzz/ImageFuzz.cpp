// Any bytes as a downloaded icon: decoding refuses with a reason, or gives a sound sprite no
// larger than the decoder's limit on a side.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::log_set_console(false);
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::DecodedImage image = engine::ImageDecoder::decode(bytes, "fuzz");
  if (!image) {
    if (image.error.empty()) fuzz::fail("a refusal without a reason");
    return 0;
  }
  const engine::Sprite& s = *image.sprite;
  if (!s.valid()) fuzz::fail("a sprite whose pixels do not match its size");
  if (s.width > engine::ImageDecoder::kMaxSide || s.height > engine::ImageDecoder::kMaxSide)
    fuzz::fail("a sprite beyond the size limit");
  return 0;
}
