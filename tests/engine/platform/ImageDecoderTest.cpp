#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/core/Math.h"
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

Vec4 pixel(const ImagePixels& p, int x, int y) {
  const uint8_t* q = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return Vec4(q[0], q[1], q[2], q[3]);
}

}  // namespace

TEST(ImageDecoder, DecodesPixelsRowsFromTheTop) {
  std::vector<uint8_t> px = {255, 0, 0, 255,   0, 255, 0, 128,  // top row: red, half-transparent green
                             0, 0, 255, 255,   10, 20, 30, 0};   // bottom row
  DecodedImage img = ImageDecoder::decode(png(2, 2, px));
  ASSERT_TRUE(img) << img.error;
  EXPECT_EQ(img.pixels.width, 2);
  EXPECT_EQ(img.pixels.height, 2);
  EXPECT_EQ(pixel(img.pixels, 1, 0), Vec4(0, 255, 0, 128));
  EXPECT_EQ(pixel(img.pixels, 0, 1), Vec4(0, 0, 255, 255));
}

// A picture larger than the caller's side limit comes out scaled down to it, proportions kept,
// and only the smaller copy is handed back; the header is read without decoding.
TEST(ImageDecoder, LargePicturesAreScaledDownToTheLimit) {
  struct Case {
    int w, h, max_side;
    int out_w, out_h;
  };
  const Case cases[] = {
      {4096, 4096, 512, 512, 512},
      {2000, 500, 512, 512, 128},
      {300, 1200, 512, 128, 512},
      {5000, 1, 4096, 0, 0},  // past the decoder's own limit: refused, not scaled
      {512, 512, 512, 512, 512},
      {100, 40, 512, 100, 40},
      {3000, 1, 512, 512, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " to " + std::to_string(c.max_side));
    std::string bytes = png_of_size(c.w, c.h);
    std::optional<ImageSize> size = ImageDecoder::size_of(bytes);
    DecodedImage img = ImageDecoder::decode(bytes, c.max_side);
    if (c.out_w == 0) {
      EXPECT_FALSE(size);
      EXPECT_FALSE(img);
      continue;
    }
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, c.w);
    EXPECT_EQ(size->height, c.h);
    ASSERT_TRUE(img) << img.error;
    EXPECT_EQ(img.pixels.width, c.out_w);
    EXPECT_EQ(img.pixels.height, c.out_h);
    EXPECT_EQ(img.pixels.bytes(), static_cast<size_t>(c.out_w) * c.out_h * 4);
    EXPECT_EQ(img.pixels.rgba.capacity(), img.pixels.bytes());
    EXPECT_EQ(pixel(img.pixels, c.out_w / 2, c.out_h / 2), Vec4(200, 200, 200, 200));
  }
}

TEST(ImageDecoder, ScalingKeepsTheColourOfHalfTransparentEdges) {
  // Opaque red beside fully transparent black: scaled down, the edge stays red, only fainter.
  const int w = 1024, h = 8;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2 + 1; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = 255;
      p[3] = 255;
    }
  DecodedImage img = ImageDecoder::decode(png(w, h, px), 256);
  ASSERT_TRUE(img) << img.error;
  ASSERT_EQ(img.pixels.width, 256);
  Vec4 edge = pixel(img.pixels, 128, 1);
  EXPECT_GT(edge.w, 0.0f);
  EXPECT_LT(edge.w, 255.0f);
  EXPECT_GE(edge.x, 250.0f);
  EXPECT_EQ(pixel(img.pixels, 10, 1), Vec4(255, 0, 0, 255));
  EXPECT_EQ(pixel(img.pixels, 250, 1).w, 0.0f);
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
