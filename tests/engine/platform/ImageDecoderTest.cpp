#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/platform/ImageDecoder.h"

using namespace engine;

namespace {

std::string png(int w, int h, const std::vector<uint8_t>& rgba) {
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

std::string png_of_size(int w, int h) { return png(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 200)); }

}  // namespace

TEST(ImageDecoder, DecodesPixelsRowsFromTheTop) {
  std::vector<uint8_t> px = {255, 0, 0, 255,   0, 255, 0, 128,  // top row: red, half-transparent green
                             0, 0, 255, 255,   10, 20, 30, 0};   // bottom row
  DecodedImage img = ImageDecoder::decode(png(2, 2, px), "icon");
  ASSERT_TRUE(img) << img.error;
  EXPECT_EQ(img.sprite->width, 2);
  EXPECT_EQ(img.sprite->height, 2);
  EXPECT_EQ(img.sprite->name, "icon");
  EXPECT_EQ(img.sprite->pixel(1, 0), Vec4(0, 255, 0, 128));
  EXPECT_EQ(img.sprite->pixel(0, 1), Vec4(0, 0, 255, 255));
}

TEST(ImageDecoder, RefusesWhatItCannotOrMustNotDecode) {
  std::string good = png_of_size(4, 4);
  // A PNG header that claims 5000 x 5000 pixels, with no pixel data behind it.
  std::string huge = png_of_size(1, 1);
  std::string long_chunk = png_of_size(4, 4);
  auto put32 = [](std::string& in, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) in[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
  };
  put32(huge, 16, 5000);
  put32(huge, 20, 5000);
  // A small PNG whose data chunk declares over a gigabyte.
  ASSERT_EQ(long_chunk.substr(37, 4), "IDAT");
  put32(long_chunk, 33, 0x47494638);
  struct Case {
    std::string name;
    std::string bytes;
    std::string error;  // empty: any non-empty reason
  };
  const Case cases[] = {
      {"empty", "", "no image data"},
      {"text", "<html>not an image</html>", ""},
      {"cut", good.substr(0, good.size() / 2), ""},
      {"wide", png_of_size(4097, 1), "image too large (4097 x 1)"},
      {"huge header", huge, "image too large (5000 x 5000)"},
      {"long chunk", long_chunk, "damaged PNG: a chunk runs past the end of the file"},
      // A 16-bit PNM whose rows stop short: the library's PNM decoder reads past its buffer.
      {"pnm", std::string("P6 2 1360 1255\n\xff\n\xff\x80\0\0\x80\xff", 23),
       "unsupported image format (PNG, JPEG, GIF or BMP expected)"},
      {"tga", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x18\0\xff\xff\xff", 21),
       "unsupported image format (PNG, JPEG, GIF or BMP expected)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img = ImageDecoder::decode(c.bytes);
    EXPECT_FALSE(img);
    EXPECT_FALSE(img.error.empty());
    if (!c.error.empty()) {
      EXPECT_EQ(img.error, c.error);
    }
  }
  EXPECT_TRUE(ImageDecoder::decode(png_of_size(4096, 1)));
}

TEST(ImageDecoder, EveryCutOfAPictureFailsWithAReason) {
  // The header alone is readable, so some cuts fail only while decoding the pixels, where the
  // decoder gives no reason of its own.
  std::string good = png_of_size(4, 4);
  for (size_t size = 1; size < good.size(); ++size) {
    DecodedImage img = ImageDecoder::decode(good.substr(0, size));
    if (img) continue;  // a cut that leaves only the end marker off can still decode
    EXPECT_FALSE(img.error.empty()) << "cut to " << size << " bytes";
  }
}
