#pragma once
#include <string>

#include "engine/ui/Sprite.h"
#include "promo/PromoCacheFiles.h"

namespace promo {

// The cache files of the self cross-promotion window: "Corvane_SelfCrossPromo.json" and "SelfCrossPromo_<i>.png" in the data folder.
class SelfCrossPromoUtils {
 public:
  static constexpr const char* MORE_APPS_FILENAME = "Corvane_SelfCrossPromo.json";
  static constexpr const char* ICON_PREFIX = "SelfCrossPromo_";

  static const PromoCacheFiles& files();
  static std::string GetSettingsFilePath();
  static bool ConfigFileExists();
  static std::string GetImagePath(int index);
  // The icon of entry `index`, or null (logged) when it is missing or does not decode.
  static engine::SpritePtr GetSprite(int index);
};

}  // namespace promo
