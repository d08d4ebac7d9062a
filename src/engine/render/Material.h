#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// How a surface looks: lit colour (times the texture, if any) plus emission, which glows without
// light and is not darkened by it (fog still covers it). Alpha below 1 draws blended.
struct Material {
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  TexturePtr texture;            // [opt] RGBA8; multiplied with color
  Vec2 tiling{1.0f, 1.0f};       // texture repeats across the surface
  Vec3 emission{0.0f};           // added light, linear RGB
  bool unlit = false;            // colour as is, no lights (signs, screens)
  bool sheltered = false;        // indoors: directional light (the moon) does not reach it
  bool sky = false;              // unlit and never fogged: the moon and the stars

  static Material of_color(Vec4 c) {
    Material m;
    m.color = c;
    return m;
  }
  static Material of_color(float r, float g, float b, float a = 1.0f) { return of_color(Vec4(r, g, b, a)); }
};

}  // namespace engine
