/*
 * Builds sprites either from given pixels or by rasterizing simple shapes on the CPU. Each shape
 * maker supplies a function that turns a pixel centre into coverage, mostly through a signed
 * distance and edge; draw runs it over the whole image and passes the bytes to from_pixels. That
 * function validates the size and assigns the id, so drawn and supplied pictures follow the same
 * rules.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMaxSide = 4096;

uint64_t next_sprite_id() {
  // Starting at 1 keeps 0 for a Sprite that didn't come from from_pixels. The atomic keeps ids
  // unique when sprites are made on several threads.
  static std::atomic<uint64_t> next{1};
  return next++;
}

int clamp_side(int v) { return std::clamp(v, 1, kMaxSide); }

// Rounds to the nearest byte instead of truncating: 0.5 becomes 128.
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Draws a shape given by its coverage (0..1) at each pixel centre.
SpritePtr draw(int width, int height, Vec4 color, std::string name, const std::function<float(float, float)>& coverage) {
  width = clamp_side(width);
  height = clamp_side(height);
  // Widening to size_t before multiplying keeps the byte count out of int arithmetic.
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float c = clamp01(coverage(x + 0.5f, y + 0.5f));
      uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      // Coverage scales alpha alone. The colour is written even into fully transparent pixels,
      // since with straight alpha a black surround would bleed into the edges under linear
      // filtering.
      p[0] = to_byte(color.r);
      p[1] = to_byte(color.g);
      p[2] = to_byte(color.b);
      p[3] = to_byte(color.a * c);
    }
  return Sprite::from_pixels(width, height, std::move(px), std::move(name));
}

// Coverage from a signed distance (negative inside), one pixel of soft edge.
float edge(float signed_distance) { return clamp01(0.5f - signed_distance); }

float box_distance(Vec2 p, Vec2 center, Vec2 half) {
  // Outside the box the first term is the distance to the nearest edge or corner; inside, the
  // second is the negative depth. For half (4, 2), an offset of (7, 6) gives d = (3, 4) and
  // distance 5, and the centre gives -2.
  Vec2 d = glm::abs(p - center) - half;
  return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

}  // namespace

Vec4 Sprite::pixel(int x, int y) const {
  // Out-of-range coordinates read as transparent black, so callers may sample past the border.
  if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return Vec4(0.0f);
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return Vec4(p[0], p[1], p[2], p[3]);
}

SpritePtr Sprite::from_pixels(int width, int height, std::vector<uint8_t> rgba, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->id = next_sprite_id();
  s->name = std::move(name);
  // The sign checks come first, so a negative size never reaches the cast to size_t.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      rgba.size() != static_cast<size_t>(width) * height * 4) {
    log_error("Sprite '" + s->name + "': bad pixel data, using an empty sprite");
    s->width = 1;
    s->height = 1;
    // Four zero bytes match the 1x1 size, so the fallback still passes valid() and callers get a
    // usable, non-null sprite.
    s->pixels.assign(4, 0);
    return s;
  }
  s->width = width;
  s->height = height;
  s->pixels = std::move(rgba);
  return s;
}

SpritePtr Sprite::solid(Vec4 color, int width, int height) {
  return draw(width, height, color, "solid", [](float, float) { return 1.0f; });
}

SpritePtr Sprite::circle(int size, Vec4 color) {
  size = clamp_side(size);
  float r = size * 0.5f;
  // A pixel centre exactly on the radius has distance 0 and gets half coverage.
  return draw(size, size, color, "circle", [r](float x, float y) { return edge(glm::length(Vec2(x, y) - Vec2(r)) - r); });
}

SpritePtr Sprite::ring(int size, float thickness, Vec4 color) {
  size = clamp_side(size);
  float r = size * 0.5f;
  float t = std::clamp(thickness, 1.0f, r);
  return draw(size, size, color, "ring", [r, t](float x, float y) {
    float d = glm::length(Vec2(x, y) - Vec2(r));
    // Distance to a band centred half a thickness inside the rim. With r = 16 and t = 4 the band
    // is centred on radius 14 and covers 12..16.
    return edge(std::abs(d - (r - t * 0.5f)) - t * 0.5f);
  });
}

SpritePtr Sprite::crosshair(int size, float thickness, float gap, Vec4 color, bool dot) {
  size = clamp_side(size);
  float c = size * 0.5f;
  float ht = std::max(thickness, 1.0f) * 0.5f;
  float hg = std::clamp(gap, 0.0f, static_cast<float>(size)) * 0.5f;
  return draw(size, size, color, "crosshair", [=](float x, float y) {
    Vec2 p(x, y);
    // Half the length of one bar, used both as its centre and as its half extent. For size 32 and
    // gap 8 it is (16 - 4) / 2 = 6, so the bars cover 0..12 and 20..32.
    float arm_len = (c - hg) * 0.5f;
    float best = 1e9f;
    // Four bars from the gap to the edge.
    best = std::min(best, box_distance(p, Vec2(c, arm_len), Vec2(ht, arm_len)));
    best = std::min(best, box_distance(p, Vec2(c, size - arm_len), Vec2(ht, arm_len)));
    best = std::min(best, box_distance(p, Vec2(arm_len, c), Vec2(arm_len, ht)));
    best = std::min(best, box_distance(p, Vec2(size - arm_len, c), Vec2(arm_len, ht)));
    // The dot's radius is slightly more than half the bar thickness: 1.2 pixels for bars 2 pixels
    // wide. Taking the minimum distance joins it with the bars.
    if (dot) best = std::min(best, glm::length(p - Vec2(c)) - ht * 1.2f);
    return edge(best);
  });
}

SpritePtr Sprite::arrow(int size, Direction direction, Vec4 color) {
  size = clamp_side(size);
  float s = static_cast<float>(size);
  return draw(size, size, color, "arrow", [=](float x, float y) {
    // Work in the frame of an arrow pointing up: tip at the top centre, base along the bottom.
    float u = x, v = y;
    switch (direction) {
      case Direction::Up: break;
      case Direction::Down: v = s - y; break;
      // Left and Right swap the axes, so v always runs from the tip to the base.
      case Direction::Left: u = y; v = x; break;
      case Direction::Right: u = y; v = s - x; break;
    }
    // Inside when below both slanted edges; distance to the nearest edge, roughly.
    float half = s * 0.5f;
    float along = v / s;  // 0 at the tip, 1 at the base
    // The triangle widens linearly: at size 32, the row v = 16 has a half width of 8 and spans u =
    // 8..24.
    float half_width = half * along;
    float d_side = std::abs(u - half) - half_width;
    float d_base = v - s;
    float d_tip = -v;
    // The maximum intersects the three half-planes. d_side is measured across the row, and 0.9
    // approximates the factor (2 / sqrt(5), about 0.894) that makes it perpendicular to the
    // slanted edge.
    return edge(std::max({d_side * 0.9f, d_base, d_tip}));
  });
}

SpritePtr Sprite::rounded_rect(int width, int height, float radius, Vec4 color) {
  width = clamp_side(width);
  height = clamp_side(height);
  Vec2 half(width * 0.5f, height * 0.5f);
  // Limiting the radius to the shorter half side keeps the inner box from getting a negative
  // extent; a 40x20 rect with radius 50 uses 10 and gets semicircular ends.
  float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  return draw(width, height, color, "rounded_rect", [=](float x, float y) {
    // Shrinking the box by r and then subtracting r from the distance grows it back to full size
    // with round corners.
    return edge(box_distance(Vec2(x, y), half, half - Vec2(r)) - r);
  });
}

}  // namespace engine
