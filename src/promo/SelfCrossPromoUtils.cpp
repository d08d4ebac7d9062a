/*
 * Ties the common cache code to the self cross-promotion window's file names and log prefix; the
 * other calls forward to the object from files().
 */
#include "promo/SelfCrossPromoUtils.h"

namespace promo {

const PromoCacheFiles& SelfCrossPromoUtils::files() {
  // One object for all windows, built on the first call.
  static const PromoCacheFiles f{MORE_APPS_FILENAME, ICON_PREFIX, "SelfCrossPromo"};
  return f;
}

std::string SelfCrossPromoUtils::GetSettingsFilePath() { return files().settings_path(); }
bool SelfCrossPromoUtils::ConfigFileExists() { return files().config_exists(); }
std::string SelfCrossPromoUtils::GetImagePath(int index) { return files().image_path(index); }
engine::SpritePtr SelfCrossPromoUtils::GetSprite(int index) { return files().sprite(index); }

}  // namespace promo
