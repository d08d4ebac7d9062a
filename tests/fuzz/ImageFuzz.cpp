// Any bytes as a downloaded icon: decoding refuses with a reason, or gives sound pixels no larger
// than the limit asked for on a side (the decoder's own, or an icon's, scaled down to it), of the
// size the header declared.
#include <optional>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::log_set_console(false);
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<engine::ImageSize> declared = engine::ImageDecoder::size_of(bytes);
  for (int max_side : {engine::ImageDecoder::kMaxSide, 64}) {
    engine::DecodedImage image = engine::ImageDecoder::decode(bytes, max_side);
    if (!image) {
      if (image.error.empty()) fuzz::fail("a refusal without a reason");
      continue;
    }
    if (!declared) fuzz::fail("a picture decoded whose header was refused");
    const engine::ImagePixels& p = image.pixels;
    if (!p.valid()) fuzz::fail("pixels that do not match their size");
    if (p.width > max_side || p.height > max_side) fuzz::fail("pixels beyond the side limit asked for");
    engine::ImageSize fitted = engine::ImageDecoder::fitted(*declared, max_side);
    if (p.width != fitted.width || p.height != fitted.height) fuzz::fail("pixels of another size than the header's");
  }
  return 0;
}
