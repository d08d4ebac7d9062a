/*
 * Keeps one drawable size for the whole process, held to at least 1 x 1 so that Screen::aspect()
 * never divides by zero; a statics reset restores the default.
 */
#include "engine/core/Screen.h"

#include "engine/core/Statics.h"

namespace engine {

namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
}  // namespace

HE_STATICS_RESET({
  g_width = kDefaultWidth;
  g_height = kDefaultHeight;
});

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::set_size(int width, int height) {
  g_width = width < 1 ? 1 : width;
  g_height = height < 1 ? 1 : height;
}

}  // namespace engine
