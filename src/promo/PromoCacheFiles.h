#pragma once
// The cache of one promotion component family in the data folder: the descriptor file, written
// whole as downloaded, and one icon file per entry index ("<icon_prefix><i>.png", the bytes as
// downloaded whatever their format). File names are made only from these constants and indexes.
//
// Limits: all promotion caches together (the three families' descriptors and icons) take at
// most kCacheMaxBytes of the data folder; an icon that would pass it is not kept. Icons are
// decoded at most kIconMaxSide pixels on a side (larger ones are scaled down).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"
#include "promo/PixelBudget.h"

namespace promo {

inline constexpr size_t kCacheMaxBytes = 32u << 20;    // 32 MiB for every promotion file in all
inline constexpr int kIconMaxSide = 512;               // pixels
inline constexpr size_t kPagePixelBytes = 64u << 20;  // decoded icon pixels one page may hold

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
  // Writes the icon of `index`, unless the promotion caches would then pass kCacheMaxBytes: then
  // the line "<prefix>: icon cache full (32 MiB): <file> not kept" is logged, the icon file of
  // `index` is removed (it belonged to an earlier list) and the result is false.
  bool write_image(int index, std::string_view bytes) const;
  void remove_image(int index) const;
  // Removes the icon files of index `count` and above, whatever list they were fetched for.
  void remove_icons_from(int count) const;
  // Removes the temporary files of writes of this family's files that never finished (the app
  // was killed while writing).
  void remove_stale_temp_files() const;

  // Whether `name` is an icon file of this family; its index goes to `index`.
  bool icon_index(std::string_view name, int* index) const;

  // The icon of `index` decoded, or null with an error line "<prefix>: <file>: <reason>". A file
  // that does not decode is removed, so that the next refill fetches it again.
  engine::SpritePtr sprite(int index) const { return sprite(index, nullptr); }
  // The same within `budget` (optional): an icon whose pixels do not fit is not decoded and
  // gives null without a line; the budget counts it.
  engine::SpritePtr sprite(int index, PixelBudget* budget) const;

  // The three families, and the bytes of the data folder their files take in all.
  static const std::vector<const PromoCacheFiles*>& families();
  static size_t cache_bytes();
};

}  // namespace promo
