#include "scenes/GameHudArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace scenes {

using namespace engine;

namespace {

constexpr int kW = 300, kH = 150;

// A picture of kW x kH pixels: `shade` gives each pixel's colour (alpha 1 unless it says less).
SpritePtr picture(const char* name, const std::function<Vec4(float x, float y)>& shade) {
  std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Vec4 c = shade(static_cast<float>(x), static_cast<float>(y));
      uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
      for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f);
    }
  return Sprite::from_pixels(kW, kH, std::move(px), name);
}

Vec4 mix(Vec4 a, Vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// A night sky fading to the horizon, with a moon at (mx, my).
Vec4 sky(float x, float y, float mx, float my) {
  Vec4 c = mix(Vec4(0.03f, 0.04f, 0.09f, 1.0f), Vec4(0.12f, 0.14f, 0.24f, 1.0f), y / kH);
  const float d = std::hypot(x - mx, y - my);
  if (d < 14.0f) return Vec4(0.9f, 0.9f, 0.8f, 1.0f);
  if (d < 40.0f) c = mix(c, Vec4(0.5f, 0.55f, 0.7f, 1.0f), 0.25f * (1.0f - (d - 14.0f) / 26.0f));
  return c;
}

}  // namespace

SpritePtr main_door_escape_sprite() {
  static SpritePtr s = picture("Main door escape", [](float x, float y) {
    const Vec4 wall(0.1f, 0.08f, 0.07f, 1.0f);
    // The doorway in a dark wall, the night outside it, the door swung open to the left.
    const bool doorway = x >= 110 && x < 190 && y >= 20 && y < 140;
    const bool door = x >= 80 && x < 110 && y >= 14 + (110 - x) * 0.2f && y < 146 - (110 - x) * 0.2f;
    const bool floor = y >= 140;
    if (door) return Vec4(0.26f, 0.16f, 0.09f, 1.0f);
    if (doorway) {
      Vec4 c = sky(x, y, 165.0f, 48.0f);
      if (y > 112) c = Vec4(0.05f, 0.08f, 0.05f, 1.0f);  // the yard
      // The player's figure walking out.
      const float fx = 145.0f;
      if (std::hypot(x - fx, y - 84.0f) < 6.0f || (std::abs(x - fx) < 6.0f && y >= 90 && y < 124)) return Vec4(0.0f, 0.0f, 0.0f, 1.0f);
      return c;
    }
    if (floor) return mix(Vec4(0.2f, 0.15f, 0.1f, 1.0f), Vec4(0.35f, 0.35f, 0.4f, 1.0f), std::max(0.0f, 1.0f - std::abs(x - 150.0f) / 60.0f));
    return wall;
  });
  return s;
}

SpritePtr boat_escape_sprite() {
  static SpritePtr s = picture("Boat escape", [](float x, float y) {
    const float horizon = 80.0f;
    if (y < horizon) {
      // The house far behind on the shore.
      if (x >= 20 && x < 70 && y >= 56 && y < horizon) return Vec4(0.04f, 0.04f, 0.05f, 1.0f);
      if (x >= 30 && x < 38 && y >= 62 && y < 68) return Vec4(0.9f, 0.6f, 0.2f, 1.0f);
      return sky(x, y, 230.0f, 30.0f);
    }
    // The lake: moonlight on the water, and the boat with its wake.
    Vec4 water = mix(Vec4(0.05f, 0.08f, 0.14f, 1.0f), Vec4(0.02f, 0.03f, 0.06f, 1.0f), (y - horizon) / (kH - horizon));
    if (std::abs(x - 230.0f) < 6.0f + (y - horizon) * 0.2f && static_cast<int>(y) % 6 < 2) water = Vec4(0.6f, 0.62f, 0.6f, 1.0f);
    const bool hull = y >= 104 && y < 116 && x >= 120 - (116 - y) && x < 190 + (116 - y) * 0.5f;
    const bool cabin = y >= 94 && y < 104 && x >= 140 && x < 165;
    const bool pilot = std::hypot(x - 152.0f, y - 88.0f) < 5.0f;
    if (hull) return Vec4(0.45f, 0.18f, 0.1f, 1.0f);
    if (cabin || pilot) return Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const bool wake = y >= 110 && y < 122 && x < 120 && x > 40 && std::abs((y - 116) - (120 - x) * 0.08f) < 1.5f;
    if (wake) return Vec4(0.7f, 0.75f, 0.8f, 1.0f);
    return water;
  });
  return s;
}

SpritePtr game_over_sprite() {
  static SpritePtr s = picture("Game over", [](float x, float y) {
    // Two pantry doors shut, red light through the gap between them, and two eyes above it.
    const Vec4 wood(0.16f, 0.09f, 0.06f, 1.0f);
    const float gap = std::abs(x - 150.0f);
    if (x < 70 || x >= 230 || y < 10) return Vec4(0.03f, 0.02f, 0.02f, 1.0f);
    if (gap < 2.0f) return Vec4(0.9f, 0.1f, 0.05f, 1.0f);
    if (gap < 14.0f) return mix(wood, Vec4(0.6f, 0.05f, 0.03f, 1.0f), 1.0f - gap / 14.0f);
    if (std::hypot(x - 128.0f, y - 40.0f) < 4.0f || std::hypot(x - 172.0f, y - 40.0f) < 4.0f)
      return Vec4(1.0f, 0.85f, 0.4f, 1.0f);
    const bool plank = static_cast<int>(y) % 28 < 2;
    return plank ? Vec4(0.08f, 0.05f, 0.03f, 1.0f) : wood;
  });
  return s;
}

}  // namespace scenes
