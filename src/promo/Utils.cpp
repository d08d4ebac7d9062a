/*
 * Gives static access to one shared PromoCacheFiles, built on the first call to files() and reused
 * by the four methods that forward to it.
 */
#include "promo/Utils.h"

namespace promo {

const PromoCacheFiles& Utils::files() {
  static const PromoCacheFiles f{MORE_APPS_FILENAME, ICON_PREFIX, "MoreAppsPage"};
  return f;
}

std::string Utils::GetSettingsFilePath() { return files().settings_path(); }
bool Utils::ConfigFileExists() { return files().config_exists(); }
std::string Utils::GetImagePath(int index) { return files().image_path(index); }
engine::SpritePtr Utils::GetSprite(int index) { return files().sprite(index); }

}  // namespace promo
