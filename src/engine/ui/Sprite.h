#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

// A picture for UI images: RGBA8 pixels, rows from the top, straight (not premultiplied) alpha.
// Shared through SpritePtr; treat the pixels as fixed once the sprite is handed to an Image (make
// a new sprite to change a picture). `id` is unique for the run of the app, so a renderer can key
// its texture cache by it.
//
// The makers draw white-on-transparent shapes by default, so that an Image's colour tints them.
// Sizes are in pixels [Limit: 1..4096]; edges are anti-aliased.
struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes
  std::string name;             // for logs and debugging
  bool smooth = true;           // linear filtering when scaled, else nearest
  uint64_t id = 0;

  bool valid() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height * 4;
  }
  // RGBA of pixel (x, y), (0, 0) being the top-left pixel; 0..255 per channel.
  Vec4 pixel(int x, int y) const;

  // A sprite of the given pixels (size must be width * height * 4; otherwise an empty 1x1
  // transparent sprite is made and an error logged).
  static SpritePtr from_pixels(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
  // Flat colour (colour components 0..1).
  static SpritePtr solid(Vec4 color = Vec4(1.0f), int width = 4, int height = 4);
  // A filled disc touching the edges of a size x size square.
  static SpritePtr circle(int size, Vec4 color = Vec4(1.0f));
  // A circle outline `thickness` pixels wide, touching the edges.
  static SpritePtr ring(int size, float thickness, Vec4 color = Vec4(1.0f));
  // A plus-shaped crosshair: four bars `thickness` wide that leave a square `gap` pixels wide
  // open in the middle, plus a centre dot when `dot` is set.
  static SpritePtr crosshair(int size, float thickness, float gap, Vec4 color = Vec4(1.0f), bool dot = false);
  // A filled triangle pointing in `direction` (screen directions: up is y < 0).
  enum class Direction { Up, Down, Left, Right };
  static SpritePtr arrow(int size, Direction direction, Vec4 color = Vec4(1.0f));
  // A filled rectangle with round corners of `radius` pixels (buttons, panels).
  static SpritePtr rounded_rect(int width, int height, float radius, Vec4 color = Vec4(1.0f));
};

}  // namespace engine
