#include "app/IconArt.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba mix(Rgba under, Rgba over) {
  // "over" compositing with straight alpha.
  float a = over.a + under.a * (1.0f - over.a);
  if (a <= 0.0f) return {0, 0, 0, 0};
  auto ch = [&](float u, float o) { return (o * over.a + u * under.a * (1.0f - over.a)) / a; };
  return {ch(under.r, over.r), ch(under.g, over.g), ch(under.b, over.b), a};
}

// Coverage tests in unit coordinates: x to the right, y downwards, both 0..1.
bool in_rounded_square(float x, float y, float radius) {
  float dx = std::max({radius - x, 0.0f, x - (1.0f - radius)});
  float dy = std::max({radius - y, 0.0f, y - (1.0f - radius)});
  return dx * dx + dy * dy <= radius * radius;
}
bool in_circle(float x, float y, float cx, float cy, float r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}
bool in_rect(float x, float y, float x0, float y0, float x1, float y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}
// The roof: a triangle from the eaves (y = 0.52) up to the ridge at (0.5, 0.27).
bool in_roof(float x, float y) {
  if (y < 0.27f || y > 0.53f) return false;
  float half = (y - 0.27f) / (0.53f - 0.27f) * 0.36f;
  return std::abs(x - 0.5f) <= half;
}

// Colour of one sample of the icon.
Rgba sample(float x, float y) {
  if (!in_rounded_square(x, y, 0.18f)) return {0, 0, 0, 0};
  // Night sky: deep blue at the top to a lighter haze near the ground.
  Rgba c{0.04f + 0.08f * y, 0.05f + 0.10f * y, 0.16f + 0.16f * y, 1.0f};
  // Moon, a crescent: the lit disc with a second disc of sky cut out of it.
  if (in_circle(x, y, 0.78f, 0.20f, 0.11f) && !in_circle(x, y, 0.735f, 0.165f, 0.095f))
    c = mix(c, {0.96f, 0.93f, 0.76f, 1.0f});
  // Ground.
  if (y > 0.86f) c = mix(c, {0.02f, 0.03f, 0.04f, 1.0f});
  // House: chimney, roof and walls in near-black.
  const Rgba house{0.02f, 0.02f, 0.03f, 1.0f};
  if (in_rect(x, y, 0.62f, 0.30f, 0.69f, 0.44f) || in_roof(x, y) || in_rect(x, y, 0.20f, 0.52f, 0.80f, 0.88f))
    c = mix(c, house);
  // The lit window upstairs (with a cross bar) and its glow, and the door.
  float wx = 0.5f, wy = 0.43f;
  float glow = std::max(0.0f, 1.0f - std::hypot(x - wx, y - wy) / 0.16f);
  if (in_roof(x, y) || in_rect(x, y, 0.20f, 0.52f, 0.80f, 0.88f)) c = mix(c, {1.0f, 0.55f, 0.15f, 0.25f * glow * glow});
  if (in_rect(x, y, wx - 0.06f, wy - 0.05f, wx + 0.06f, wy + 0.05f) && std::abs(x - wx) > 0.008f &&
      std::abs(y - wy) > 0.008f)
    c = mix(c, {1.0f, 0.72f, 0.30f, 1.0f});
  if (in_rect(x, y, 0.44f, 0.68f, 0.56f, 0.88f)) c = mix(c, {0.30f, 0.03f, 0.03f, 1.0f});
  return c;
}

}  // namespace

engine::TexturePtr draw_app_icon(int size) {
  auto tex = std::make_shared<engine::Texture>();
  if (size < 8 || size > 1024) return tex;
  tex->width = tex->height = size;
  tex->repeat = false;
  tex->pixels.resize(static_cast<size_t>(size) * size * 4);
  constexpr int kSub = 4;  // 4 x 4 samples a pixel
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      // Average premultiplied colour so that edges against transparency stay clean.
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          Rgba s = sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
          r += s.r * s.a;
          g += s.g * s.a;
          b += s.b * s.a;
          a += s.a;
        }
      }
      constexpr float n = kSub * kSub;
      uint8_t* out = &tex->pixels[(static_cast<size_t>(py) * size + px) * 4];
      auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      out[0] = byte(a > 0 ? r / a : 0);
      out[1] = byte(a > 0 ? g / a : 0);
      out[2] = byte(a > 0 ? b / a : 0);
      out[3] = byte(a / n);
    }
  }
  return tex;
}

}  // namespace app
