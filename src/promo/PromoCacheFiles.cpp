/*
 * Keeps one promotion page's descriptor and icons as plain files in the data folder, with icons
 * named by their position in the list. The folder itself is the only record: sizes, surplus icons
 * and leftovers are found by listing it and matching names, so there is no index to keep in step.
 * Writing an icon checks a size limit shared by all families, and sprite() turns a stored icon
 * into pixels, removing a file it cannot decode.
 */
#include "promo/PromoCacheFiles.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/ImageDecoder.h"
#include "promo/NativeAdsUtils.h"
#include "promo/SelfCrossPromoUtils.h"
#include "promo/Utils.h"

namespace promo {

namespace {
engine::Files& files() { return engine::World::get().service<engine::Files>(); }

// The plain files of the data folder with their sizes (an unreadable folder lists nothing).
template <class Fn>
void for_each_file(Fn&& fn) {
  std::error_code ec;
  std::filesystem::directory_iterator it(files().directory(), ec), end;
  // Errors go to ec instead of being thrown; one in the middle of the listing ends it early, so
  // callers may see only part of the folder.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    uintmax_t size = it->file_size(e2);
    fn(it->path().filename().string(), e2 ? 0 : static_cast<size_t>(size));
  }
}

bool all_digits(std::string_view s) {
  // Nine digits at most keep std::stoi in icon_index within int: 999999999 fits, while a longer
  // run could throw.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return s.size() == 1 || s[0] != '0';  // written without leading zeros
}
}  // namespace

std::string PromoCacheFiles::image_file(int index) const {
  return std::string(icon_prefix) + std::to_string(index) + ".png";
}

std::string PromoCacheFiles::settings_path() const { return (files().directory() / descriptor_file).string(); }

std::string PromoCacheFiles::image_path(int index) const { return (files().directory() / image_file(index)).string(); }

bool PromoCacheFiles::config_exists() const { return files().exists(descriptor_file); }

std::optional<std::string> PromoCacheFiles::read_config() const { return files().read(descriptor_file); }

bool PromoCacheFiles::write_config(std::string_view text) const { return files().write(descriptor_file, text); }

void PromoCacheFiles::remove_config() const { files().remove(descriptor_file); }

bool PromoCacheFiles::image_exists(int index) const { return index >= 0 && files().exists(image_file(index)); }

bool PromoCacheFiles::write_image(int index, std::string_view bytes) const {
  if (index < 0) return false;
  const std::string name = image_file(index);
  size_t used = cache_bytes();
  if (auto path = files().path_of(name)) {  // the file replaced does not count
    std::error_code ec;
    uintmax_t old = std::filesystem::is_regular_file(*path, ec) ? std::filesystem::file_size(*path, ec) : 0;
    // The comparison keeps the unsigned subtraction from wrapping when the listing counted less
    // than the file's present size, for instance because its size could not be read there. With
    // 1000 bytes used and an old file of 300, a new one of 400 is checked as 700 + 400.
    if (!ec && old <= used) used -= static_cast<size_t>(old);
  }
  if (used + bytes.size() > kCacheMaxBytes) {
    engine::log_error(std::string(log_prefix) + ": icon cache full (" + std::to_string(kCacheMaxBytes >> 20) +
                      " MiB): " + name + " not kept");
    // The old icon goes as well; otherwise this position would go on showing a picture that the
    // refused one was meant to replace.
    remove_image(index);
    return false;
  }
  return files().write(name, bytes);
}

void PromoCacheFiles::remove_image(int index) const {
  if (image_exists(index)) files().remove(image_file(index));
}

// The reverse of image_file: accepts just the names it can produce for indexes of up to nine
// digits, so "7" between prefix and suffix matches and "07" does not. *index is written only on
// success.
bool PromoCacheFiles::icon_index(std::string_view name, int* index) const {
  std::string_view prefix(icon_prefix);
  constexpr std::string_view suffix(".png");
  if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix)
    return false;
  std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (!all_digits(digits)) return false;
  *index = std::stoi(std::string(digits));
  return true;
}

void PromoCacheFiles::remove_icons_from(int count) const {
  // Names are collected first and removed after the listing, because changing a folder while
  // iterating over it leaves unspecified what the iterator still reports.
  std::vector<std::string> surplus;
  for_each_file([&](const std::string& file, size_t) {
    int i = 0;
    if (icon_index(file, &i) && i >= count) surplus.push_back(file);
  });
  for (const std::string& file : surplus) files().remove(file);
}

// Removes temporary files left by interrupted writes of this family's descriptor and icons; other
// files' leftovers stay. Call it while no such write is under way, since a live temporary file has
// the same kind of name.
void PromoCacheFiles::remove_stale_temp_files() const {
  // Files::write names its temporary file "." + name + ".tmp-" + six characters.
  constexpr std::string_view marker(".tmp-");
  std::vector<std::string> stale;
  for_each_file([&](const std::string& file, size_t) {
    if (file.size() < 1 + marker.size() + 6 || file[0] != '.') return;
    // The marker is located from the end, as the target name may itself contain dots. For
    // ".x.png.tmp-ab12cd", 17 characters long, at is 17 - 6 - 5 = 6 and the target is the 5
    // characters from 1, "x.png". The length check above keeps at from falling below 1.
    size_t at = file.size() - 6 - marker.size();
    if (std::string_view(file).substr(at, marker.size()) != marker) return;
    std::string target = file.substr(1, at - 1);
    int i = 0;
    if (target == descriptor_file || icon_index(target, &i)) stale.push_back(file);
  });
  for (const std::string& file : stale) files().remove(file);
}

engine::SpritePtr PromoCacheFiles::sprite(int index, PixelBudget* budget) const {
  std::string name = image_file(index);
  std::optional<std::string> bytes = index >= 0 ? files().read(name) : std::nullopt;
  if (!bytes) {
    engine::log_error(std::string(log_prefix) + ": " + name + ": no such icon file");
    return nullptr;
  }
  // Removing the file makes image_exists false, so the next refill downloads the icon again
  // instead of failing on the same bytes.
  auto refuse = [&](const std::string& why) {
    engine::log_error(std::string(log_prefix) + ": " + name + ": " + why);
    files().remove(name);
    return nullptr;
  };
  // The header tells the size before any pixel is decoded.
  std::string error;
  std::optional<engine::ImageSize> size = engine::ImageDecoder::size_of(*bytes, &error);
  if (!size) return refuse(error);
  engine::ImageSize fitted = engine::ImageDecoder::fitted(*size, kIconMaxSide);
  // Four bytes per pixel at the fitted size, so 256 x 256 takes 262144. An icon that does not fit
  // keeps its file, as nothing is wrong with it. The share is not given back if decoding fails
  // afterwards.
  if (budget && !budget->take(static_cast<size_t>(fitted.width) * static_cast<size_t>(fitted.height) * 4)) return nullptr;
  engine::DecodedImage img = engine::ImageDecoder::decode(*bytes, kIconMaxSide);
  if (!img) return refuse(img.error);
  return engine::Sprite::from_pixels(img.pixels.width, img.pixels.height, std::move(img.pixels.rgba), name);
}

// Every family sharing the size limit must be listed here, or its files go uncounted in
// cache_bytes. The pointers are not owned, and the list is built at the first call.
const std::vector<const PromoCacheFiles*>& PromoCacheFiles::families() {
  static const std::vector<const PromoCacheFiles*> all{&Utils::files(), &NativeAdsUtils::files(),
                                                       &SelfCrossPromoUtils::files()};
  return all;
}

size_t PromoCacheFiles::cache_bytes() {
  size_t used = 0;
  for_each_file([&](const std::string& file, size_t size) {
    int i = 0;
    for (const PromoCacheFiles* f : families())
      if (file == f->descriptor_file || f->icon_index(file, &i)) {
        // Leaving the loop at the first match counts a file once even if two families' names would
        // both fit it.
        used += size;
        break;
      }
  });
  return used;
}

}  // namespace promo
