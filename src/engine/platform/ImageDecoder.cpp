#include "engine/platform/ImageDecoder.h"

#include <climits>
#include <cstring>
#include <vector>

#include <stb/stb_image.h>

namespace engine {

namespace {
// stb_image's reason for the last failure, or `fallback` where it gives none: some of its paths
// (a PNG cut short inside its data) fail with an empty reason.
std::string failure_reason(const char* fallback) {
  const char* why = stbi_failure_reason();
  return why && *why ? why : fallback;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The formats downloaded pictures come in, told by their first bytes. Bytes from outside never
// reach stb_image's other decoders (PNM, PSD, PIC, HDR, TGA): nothing needs them, and in the
// library version we link the PNM one reads past its buffer on a crafted 16-bit file.
bool known_format(std::string_view b) {
  auto starts = [&](std::string_view sig) { return b.substr(0, sig.size()) == sig; };
  return starts(kPngSignature) || starts("\xff\xd8\xff") || starts("GIF87a") || starts("GIF89a") ||
         starts("BM");
}

// Whether every chunk of a PNG fits in the bytes there are (up to its end chunk, or to the
// last byte). stb_image sets aside memory for a data chunk by the length the chunk declares
// before it reads any of it, so a few bytes that declare a gigabyte would cost one.
bool png_chunks_fit(std::string_view b) {
  size_t at = kPngSignature.size();
  while (at < b.size()) {
    if (b.size() - at < 12) return false;  // length, type and check of a chunk: cut short
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    const size_t length = (size_t{p[0]} << 24) | (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | size_t{p[3]};
    if (length > b.size() - at - 12) return false;
    if (b.substr(at + 4, 4) == "IEND") return true;
    at += 12 + length;
  }
  return true;
}
}  // namespace

DecodedImage ImageDecoder::decode(std::string_view bytes, std::string name) {
  DecodedImage out;
  if (bytes.empty()) {
    out.error = "no image data";
    return out;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    out.error = "image file too large";
    return out;
  }
  if (!known_format(bytes)) {
    out.error = "unsupported image format (PNG, JPEG, GIF or BMP expected)";
    return out;
  }
  if (bytes.substr(0, kPngSignature.size()) == kPngSignature && !png_chunks_fit(bytes)) {
    out.error = "damaged PNG: a chunk runs past the end of the file";
    return out;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    out.error = failure_reason("unknown image format");
    return out;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    out.error = "image too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
    return out;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    out.error = failure_reason("cannot decode the image");
    return out;
  }
  size_t size = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  std::vector<uint8_t> rgba(pixels, pixels + size);
  stbi_image_free(pixels);
  out.sprite = Sprite::from_pixels(w, h, std::move(rgba), std::move(name));
  return out;
}

}  // namespace engine
