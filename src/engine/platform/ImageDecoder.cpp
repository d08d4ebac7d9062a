#include "engine/platform/ImageDecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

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

std::optional<ImageSize> ImageDecoder::size_of(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ImageSize> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no image data");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("image file too large");
  if (!known_format(bytes)) return fail("unsupported image format (PNG, JPEG, GIF or BMP expected)");
  if (bytes.substr(0, kPngSignature.size()) == kPngSignature && !png_chunks_fit(bytes))
    return fail("damaged PNG: a chunk runs past the end of the file");
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                             &channels))
    return fail(failure_reason("unknown image format"));
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
    return fail("image too large (" + std::to_string(w) + " x " + std::to_string(h) + ")");
  return ImageSize{w, h};
}

ImageSize ImageDecoder::fitted(ImageSize size, int max_side) {
  max_side = std::clamp(max_side, 1, kMaxSide);
  int longest = std::max(size.width, size.height);
  if (longest <= max_side) return size;
  double scale = static_cast<double>(max_side) / longest;
  auto side = [&](int n) { return std::clamp(static_cast<int>(std::lround(n * scale)), 1, max_side); };
  return ImageSize{side(size.width), side(size.height)};
}

DecodedImage ImageDecoder::decode(std::string_view bytes, int max_side) {
  DecodedImage out;
  std::optional<ImageSize> declared = size_of(bytes, &out.error);
  if (!declared) return out;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
  if (!pixels) {
    out.error = failure_reason("cannot decode the image");
    return out;
  }
  ImageSize target = fitted(ImageSize{w, h}, max_side);
  std::vector<uint8_t> rgba(static_cast<size_t>(target.width) * static_cast<size_t>(target.height) * 4);
  bool ok = true;
  if (target.width == w && target.height == h) {
    std::memcpy(rgba.data(), pixels, rgba.size());
  } else {
    // Filtered in linear light, colours weighted by their alpha (no dark fringes from the
    // colour of transparent pixels).
    ok = stbir_resize_uint8_srgb(pixels, w, h, 0, rgba.data(), target.width, target.height, 0, 4, 3, 0) == 1;
  }
  stbi_image_free(pixels);
  if (!ok) {
    out.error = "cannot scale the image down";
    return out;
  }
  out.pixels.width = target.width;
  out.pixels.height = target.height;
  out.pixels.rgba = std::move(rgba);
  return out;
}

}  // namespace engine
