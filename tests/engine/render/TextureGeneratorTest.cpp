// The generated surface textures: every name gives a valid, shared, tileable texture of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/render/TextureGenerator.h"

using engine::TextureGenerator;

namespace {

float luma_at(const engine::Texture& t, int x, int y) {
  const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
  return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
}

TEST(TextureGenerator, EveryNameGivesASharedTileableTexture) {
  std::set<std::vector<uint8_t>> seen;
  for (std::string_view name : TextureGenerator::names()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(TextureGenerator::known(name));
    engine::TexturePtr t = TextureGenerator::get(name);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->valid());
    EXPECT_EQ(t->width, TextureGenerator::kSize);
    EXPECT_EQ(t->height, TextureGenerator::kSize);
    EXPECT_TRUE(t->repeat);  // repeating and smooth: the renderer mipmaps it
    EXPECT_TRUE(t->smooth);
    EXPECT_EQ(TextureGenerator::get(name), t) << "made once and shared";
    EXPECT_TRUE(seen.insert(t->pixels).second) << "looks like another texture";
    // Bright on average (the material's colour tints it) and not one flat colour.
    double sum = 0.0, sum2 = 0.0;
    const int n = t->width * t->height;
    for (int y = 0; y < t->height; ++y)
      for (int x = 0; x < t->width; ++x) {
        float l = luma_at(*t, x, y);
        sum += l;
        sum2 += l * l;
      }
    double mean = sum / n, spread = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
    EXPECT_GT(mean, 100.0);
    EXPECT_GT(spread, 3.0);
    // Tiles: across the wrap the step between edge texels is no bigger than the texture's
    // ordinary steps between neighbours (seams and grout lines fall inside).
    for (bool rows : {false, true}) {
      double inside = 0.0, across = 0.0;
      const int last = t->width - 1;
      auto at = [&](int along, int i) { return rows ? luma_at(*t, i, along) : luma_at(*t, along, i); };
      for (int i = 0; i < t->height; ++i) {
        across += std::abs(at(last, i) - at(0, i));
        inside += std::abs(at(last / 2, i) - at(last / 2 + 1, i));
      }
      EXPECT_LE(across, 3.0 * inside + 4.0 * t->height) << (rows ? "top to bottom" : "left to right");
    }
  }
}

TEST(TextureGenerator, UnknownNamesGiveNothing) {
  for (const char* name : {"", "none", "marble", "Planks"}) {
    EXPECT_FALSE(TextureGenerator::known(name)) << name;
    EXPECT_EQ(TextureGenerator::get(name), nullptr) << name;
  }
}

}  // namespace
