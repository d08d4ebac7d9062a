#pragma once
// Surface textures drawn by our own code at load: wood planks, wallpapers, tiles, plaster,
// painted wood, siding and brick, grass, gravel, jetty boards and water. Each is a small tileable
// RGBA8 image (the renderer mipmaps repeating textures), made once per run and shared by every
// material that names it, so the whole set costs well under a megabyte.
#include <span>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class TextureGenerator {
 public:
  // The names a material may give, in a stable order.
  static std::span<const std::string_view> names();
  static bool known(std::string_view name);
  // The shared texture of that name; null for an unknown name. Deterministic: the same pixels
  // on every run and machine.
  static TexturePtr get(std::string_view name);
  // The texture's side in texels (every generated texture is square).
  static constexpr int kSize = 128;
};

}  // namespace engine
