/*
 * Ties the common cache code to the native ads' file names and log prefix; the other calls forward
 * to the object from files().
 */
#include "promo/NativeAdsUtils.h"

namespace promo {

const PromoCacheFiles& NativeAdsUtils::files() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const PromoCacheFiles f{MORE_APPS_FILENAME, ICON_PREFIX, "NativeAds"};
  return f;
}

std::string NativeAdsUtils::GetSettingsFilePath() { return files().settings_path(); }
bool NativeAdsUtils::ConfigFileExists() { return files().config_exists(); }
std::string NativeAdsUtils::GetImagePath(int index) { return files().image_path(index); }
engine::SpritePtr NativeAdsUtils::GetSprite(int index) { return files().sprite(index); }

}  // namespace promo
