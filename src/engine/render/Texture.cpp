/*
 * Builds single-colour images, raising sizes below 1 to 1 so that the result passes valid(): 0 x 5
 * becomes 1 x 5 with 20 bytes.
 */
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto t = std::make_shared<Texture>();
  t->width = width < 1 ? 1 : width;
  t->height = height < 1 ? 1 : height;
  t->pixels.resize(static_cast<size_t>(t->width) * t->height * 4);
  for (size_t i = 0; i < t->pixels.size(); i += 4) {
    t->pixels[i] = r;
    t->pixels[i + 1] = g;
    t->pixels[i + 2] = b;
    t->pixels[i + 3] = a;
  }
  return t;
}

}  // namespace engine
