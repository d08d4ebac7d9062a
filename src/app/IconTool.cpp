// house-escape-icon SIZE FILE: writes the game's icon as a SIZE x SIZE PNG (the build draws the
// hicolor icons with it, so the installed icons are the game's own art at every size).
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/IconArt.h"
#include "engine/render/Renderer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: house-escape-icon SIZE FILE.png\n";
    return 2;
  }
  char* end = nullptr;
  long size = std::strtol(argv[1], &end, 10);
  auto icon = (end && *end == '\0') ? app::draw_app_icon(static_cast<int>(size)) : nullptr;
  if (!icon || !icon->valid()) {
    std::cerr << "house-escape-icon: size must be a whole number from 8 to 1024, not " << argv[1] << "\n";
    return 2;
  }
  if (!engine::write_png(argv[2], *icon)) {
    std::cerr << "house-escape-icon: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
