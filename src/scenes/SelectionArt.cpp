#include "scenes/SelectionArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "figures/ItemModels.h"

namespace scenes::selection_art {

using engine::SpritePtr;
using engine::Vec2;
using engine::Vec4;

namespace {

// A shape is a test of a point in unit coordinates (x right, y down, 0..1).
using Shape = std::function<bool(Vec2)>;

Shape disc(Vec2 c, float r) {
  return [=](Vec2 p) { return glm::dot(p - c, p - c) <= r * r; };
}
// A box of half-size `h` with corners rounded by `radius`.
Shape rounded_box(Vec2 c, Vec2 h, float radius) {
  return [=](Vec2 p) {
    Vec2 q = glm::abs(p - c) - h + Vec2(radius);
    float outside = glm::length(glm::max(q, Vec2(0.0f)));
    return outside + std::min(std::max(q.x, q.y), 0.0f) - radius <= 0.0f;
  };
}
Shape triangle(Vec2 a, Vec2 b, Vec2 c) {
  return [=](Vec2 p) {
    auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
  };
}
// White where any of `add` and none of `cut` holds. Pixels whose four corners and centre agree
// are filled at once; those on an edge take 4x4 samples for a smooth outline.
SpritePtr draw(int size, const std::vector<Shape>& add, const std::vector<Shape>& cut, const std::string& name) {
  auto inside = [&](Vec2 p) {
    return std::any_of(add.begin(), add.end(), [&](const Shape& s) { return s(p); }) &&
           std::none_of(cut.begin(), cut.end(), [&](const Shape& s) { return s(p); });
  };
  const int n = size + 1;
  std::vector<uint8_t> corner(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      corner[static_cast<size_t>(y) * n + x] = inside(Vec2(static_cast<float>(x) / size, static_cast<float>(y) / size));
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  constexpr int kSamples = 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const size_t c = static_cast<size_t>(y) * n + x;
      const int corners = corner[c] + corner[c + 1] + corner[c + n] + corner[c + n + 1];
      int alpha = 0;
      const bool centre = inside(Vec2((x + 0.5f) / size, (y + 0.5f) / size));
      if (corners == 4 && centre) {
        alpha = 255;
      } else if (corners > 0 || centre) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx)
            hits += inside(Vec2((x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size));
        alpha = hits * 255 / (kSamples * kSamples);
      }
      uint8_t* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(alpha);
    }
  }
  return engine::Sprite::from_pixels(size, size, std::move(rgba), name);
}

SpritePtr empty_portrait() { return draw(8, {}, {}, "Portrait none"); }

}  // namespace

SpritePtr portrait(int character) {
  if (character < 0 || character >= kCharacterCount) return empty_portrait();
  // Drawn from the villain's own figure, so the screen shows what the house will.
  return figures::villain_portrait(character);
}

Vec4 portrait_color(int character) {
  // The portraits carry the figures' own colours: drawn untinted.
  (void)character;
  return Vec4(1.0f);
}

SpritePtr lock_icon() {
  static SpritePtr s = [] {
    // The shackle: a thick ring cut to its upper half, with straight legs into the body.
    Shape shackle = [](Vec2 p) {
      Vec2 c{0.5f, 0.4f};
      float d = glm::length(p - c);
      bool ring = d <= 0.25f && d >= 0.15f && p.y <= c.y;
      bool legs = p.y > c.y && p.y < 0.5f && std::abs(std::abs(p.x - c.x) - 0.2f) <= 0.05f;
      return ring || legs;
    };
    return draw(64, {shackle, rounded_box({0.5f, 0.7f}, {0.33f, 0.24f}, 0.06f)},
                {disc({0.5f, 0.65f}, 0.065f), triangle({0.5f, 0.64f}, {0.45f, 0.83f}, {0.55f, 0.83f})}, "Lock");
  }();
  return s;
}

SpritePtr video_icon() {
  static SpritePtr s =
      draw(64, {disc({0.5f, 0.5f}, 0.48f)}, {triangle({0.38f, 0.28f}, {0.38f, 0.72f}, {0.75f, 0.5f})}, "Video");
  return s;
}

SpritePtr coin_icon() {
  static SpritePtr s = [] {
    Shape groove = [](Vec2 p) {
      float d = glm::length(p - Vec2(0.5f));
      return d <= 0.37f && d >= 0.31f;
    };
    return draw(64, {disc({0.5f, 0.5f}, 0.48f)}, {groove, rounded_box({0.5f, 0.5f}, {0.05f, 0.17f}, 0.03f)}, "Coin");
  }();
  return s;
}

}  // namespace scenes::selection_art
