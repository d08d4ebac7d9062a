#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace promo {

// A fixed app of the more-apps page, shown before (and unless replaced by) the downloaded ones.
struct ItemElement {
  engine::SpritePtr AppIcon;
  std::string AppName;
  std::string AppId;
};

// The fixed apps of the more-apps page, per platform. Read once by the MoreAppsHandler on the
// same object at its start, then removed.
class ItemLoader : public engine::Behaviour {
 public:
  std::vector<ItemElement> AndroidApps;
  std::vector<ItemElement> IosApps;  // the other platform's: never read
};

}  // namespace promo
