/*
 * Maps the descriptor and icon indexes of one promotion component to files in the data folder, and
 * reads, writes and removes them through the engine's Files service. The object holds only names
 * and no file contents, so each call asks the service afresh. The calls that touch an icon file
 * treat a negative index as a missing file or a failed write.
 */
#include "promo/PromoCacheFiles.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/ImageDecoder.h"

namespace promo {

namespace {
engine::Files& files() { return engine::World::get().service<engine::Files>(); }
}  // namespace

std::string PromoCacheFiles::image_file(int index) const {
  // Prefix "MoreAppIcon_" and index 3 give "MoreAppIcon_3.png".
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
  return index >= 0 && files().write(image_file(index), bytes);
}

void PromoCacheFiles::remove_image(int index) const {
  // The test lets a caller such as remove_icons run over indexes that never had a file.
  if (image_exists(index)) files().remove(image_file(index));
}

engine::SpritePtr PromoCacheFiles::sprite(int index) const {
  // Made before the index is checked because the error line needs it too.
  std::string name = image_file(index);
  std::optional<std::string> bytes = index >= 0 ? files().read(name) : std::nullopt;
  if (!bytes) {
    engine::log_error(std::string(log_prefix) + ": " + name + ": no such icon file");
    return nullptr;
  }
  engine::DecodedImage img = engine::ImageDecoder::decode(*bytes, name);
  if (!img) {
    engine::log_error(std::string(log_prefix) + ": " + name + ": " + img.error);
    // If the file stayed, image_exists would go on reporting it and an unforced refill would not
    // download it again.
    files().remove(name);
    return nullptr;
  }
  return img.sprite;
}

}  // namespace promo
