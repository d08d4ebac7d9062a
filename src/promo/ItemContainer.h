#pragma once
#include <functional>
#include <string>

#include "engine/ui/Sprite.h"

namespace promo {

// One entry handed to the more-apps list.
struct ItemContainer {
  engine::SpritePtr sprite;          // the app's icon
  std::string appName;
  std::function<void()> btnAction;   // run when the entry's button is pressed
};

}  // namespace promo
