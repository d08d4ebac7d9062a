#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// A text drawn in its UiRect with the UI font (the renderer's choice, a sans-serif face).
// font_size is the line height in canvas units (scaled with the canvas). Texts do not take
// pointers unless raycast_target is set (they default to false, unlike images, so that labels
// over the view never block a look drag).
class Text : public Graphic {
 public:
  Text() { raycast_target = false; }

  std::string text;
  int font_size = 24;  // [Limit: >= 1]
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;  // break lines at the rect's width; else one line that may overflow
};

}  // namespace engine
