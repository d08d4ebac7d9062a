#include "scenes/SelectionArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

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
Shape ellipse(Vec2 c, Vec2 r) {
  return [=](Vec2 p) {
    Vec2 d = (p - c) / r;
    return glm::dot(d, d) <= 1.0f;
  };
}
// A box of half-size `h` with corners rounded by `radius`.
Shape rounded_box(Vec2 c, Vec2 h, float radius) {
  return [=](Vec2 p) {
    Vec2 q = glm::abs(p - c) - h + Vec2(radius);
    float outside = glm::length(glm::max(q, Vec2(0.0f)));
    return outside + std::min(std::max(q.x, q.y), 0.0f) - radius <= 0.0f;
  };
}
// A segment from a to b, `r` thick on each side.
Shape capsule(Vec2 a, Vec2 b, float r) {
  return [=](Vec2 p) {
    Vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    Vec2 d = p - (a + t * ab);
    return glm::dot(d, d) <= r * r;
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
// The trapezoid between heights y0 (half-width w0) and y1 (half-width w1), centred on x.
Shape trapezoid(float x, float y0, float w0, float y1, float w1) {
  return [=](Vec2 p) {
    if (p.y < y0 || p.y > y1) return false;
    float t = (p.y - y0) / (y1 - y0);
    return std::abs(p.x - x) <= w0 + (w1 - w0) * t;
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

std::vector<Shape> eyes(Vec2 centre, float apart, float r) {
  return {disc(centre - Vec2(apart, 0.0f), r), disc(centre + Vec2(apart, 0.0f), r)};
}

SpritePtr draw_portrait(int k) {
  constexpr int kSize = 192;
  switch (k) {
    case 0: {  // Orvella: a thin woman, long hair falling past her shoulders, a long dress
      std::vector<Shape> cut = eyes({0.5f, 0.25f}, 0.035f, 0.017f);
      return draw(kSize,
                  {ellipse({0.5f, 0.25f}, {0.085f, 0.11f}), ellipse({0.5f, 0.21f}, {0.11f, 0.1f}),
                   rounded_box({0.5f, 0.36f}, {0.12f, 0.2f}, 0.09f),
                   rounded_box({0.5f, 0.5f}, {0.15f, 0.07f}, 0.06f), trapezoid(0.5f, 0.5f, 0.13f, 1.0f, 0.34f),
                   capsule({0.36f, 0.5f}, {0.3f, 0.8f}, 0.03f), capsule({0.64f, 0.5f}, {0.7f, 0.8f}, 0.03f)},
                  cut, "Portrait Orvella");
    }
    case 1: {  // Thadrek: a huge bald man with a thick neck and broad shoulders
      std::vector<Shape> cut = eyes({0.5f, 0.26f}, 0.05f, 0.02f);
      cut.push_back(rounded_box({0.5f, 0.34f}, {0.05f, 0.01f}, 0.008f));
      return draw(kSize,
                  {disc({0.5f, 0.27f}, 0.13f), rounded_box({0.5f, 0.45f}, {0.09f, 0.08f}, 0.03f),
                   rounded_box({0.5f, 0.8f}, {0.45f, 0.3f}, 0.16f)},
                  cut, "Portrait Thadrek");
    }
    case 2: {  // The nun: a tall habit over a wide robe, the face a dark oval
      std::vector<Shape> cut = {ellipse({0.5f, 0.35f}, {0.085f, 0.115f})};
      return draw(kSize,
                  {ellipse({0.5f, 0.33f}, {0.18f, 0.22f}), triangle({0.5f, 0.22f}, {0.1f, 1.0f}, {0.9f, 1.0f})},
                  cut, "Portrait Nun");
    }
    case 3: {  // The zombie: a hunched body, head tilted, arms reaching out, ragged edges
      std::vector<Shape> cut = eyes({0.41f, 0.33f}, 0.04f, 0.02f);
      for (Vec2 bite : {Vec2{0.27f, 0.8f}, Vec2{0.77f, 0.68f}, Vec2{0.72f, 0.95f}, Vec2{0.3f, 0.98f}})
        cut.push_back(disc(bite, 0.045f));
      return draw(kSize,
                  {disc({0.41f, 0.33f}, 0.115f), ellipse({0.52f, 0.76f}, {0.27f, 0.3f}),
                   capsule({0.4f, 0.58f}, {0.07f, 0.5f}, 0.05f), capsule({0.64f, 0.57f}, {0.94f, 0.6f}, 0.05f),
                   capsule({0.05f, 0.5f}, {0.03f, 0.56f}, 0.03f)},
                  cut, "Portrait Zombi");
    }
    case 4: {  // The clown: round head, tufts of hair, a pointed hat and a ruffled collar
      std::vector<Shape> cut = eyes({0.5f, 0.38f}, 0.06f, 0.03f);
      cut.push_back(ellipse({0.5f, 0.47f}, {0.08f, 0.025f}));
      std::vector<Shape> add = {disc({0.5f, 0.4f}, 0.15f),
                                disc({0.3f, 0.36f}, 0.085f),
                                disc({0.7f, 0.36f}, 0.085f),
                                triangle({0.5f, 0.04f}, {0.39f, 0.27f}, {0.61f, 0.27f}),
                                disc({0.5f, 0.05f}, 0.04f),
                                trapezoid(0.5f, 0.62f, 0.22f, 1.0f, 0.4f)};
      for (int i = 0; i < 6; ++i) add.push_back(disc({0.25f + i * 0.1f, 0.62f}, 0.06f));
      return draw(kSize, add, cut, "Portrait Clown");
    }
    default:
      return draw(8, {}, {}, "Portrait none");
  }
}

}  // namespace

SpritePtr portrait(int character) {
  static std::array<SpritePtr, kCharacterCount> cache;
  if (character < 0 || character >= kCharacterCount) return draw_portrait(-1);
  SpritePtr& s = cache[static_cast<size_t>(character)];
  if (!s) s = draw_portrait(character);
  return s;
}

Vec4 portrait_color(int character) {
  static const std::array<Vec4, kCharacterCount> colors = {
      Vec4{0.72f, 0.58f, 0.9f, 1.0f},  // Orvella: pale violet
      Vec4{0.82f, 0.3f, 0.2f, 1.0f},   // Thadrek: rust
      Vec4{0.9f, 0.88f, 0.8f, 1.0f},   // the nun: bone
      Vec4{0.46f, 0.76f, 0.36f, 1.0f}, // the zombie: sick green
      Vec4{0.96f, 0.66f, 0.2f, 1.0f},  // the clown: orange
  };
  return character >= 0 && character < kCharacterCount ? colors[static_cast<size_t>(character)] : Vec4(1.0f);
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
