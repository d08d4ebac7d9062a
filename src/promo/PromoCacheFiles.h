#pragma once
// The cache of one promotion component family in the data folder: the descriptor file, written
// whole as downloaded, and one icon file per entry index ("<icon_prefix><i>.png", the bytes as
// downloaded whatever their format). File names are made only from these constants and indexes.
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace promo {

struct PromoCacheFiles {
  const char* descriptor_file;  // e.g. "Corvane_MoreApps.json"
  const char* icon_prefix;      // e.g. "MoreAppIcon_"
  const char* log_prefix;       // e.g. "MoreAppsPage"

  std::string image_file(int index) const;
  std::string settings_path() const;
  std::string image_path(int index) const;

  bool config_exists() const;
  std::optional<std::string> read_config() const;
  bool write_config(std::string_view text) const;
  void remove_config() const;

  bool image_exists(int index) const;
  bool write_image(int index, std::string_view bytes) const;
  void remove_image(int index) const;

  // The icon of `index` decoded, or null with an error line "<prefix>: <file>: <reason>". A file
  // that does not decode is removed, so that the next refill fetches it again.
  engine::SpritePtr sprite(int index) const;
};

}  // namespace promo
