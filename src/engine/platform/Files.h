#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Service.h"

namespace engine {

// Whole files in the persistent data folder (see data_directory()). Names are plain file names:
// an empty name, ".", "..", or a name with a path separator or a NUL is refused with one logged
// error and a failed result.
class Files : public Service {
 public:
  explicit Files(World& world);

  const std::filesystem::path& directory() const { return dir_; }

  // The whole file, or nothing when it is missing, unreadable or the name is refused.
  std::optional<std::string> read(std::string_view name) const;
  // Replaces the file atomically: a temporary file in the same folder is written, synced and
  // renamed over the old one. A reader sees the old bytes or the new bytes, never a mix.
  bool write(std::string_view name, std::string_view bytes);
  // Adds bytes at the end of the file (created when missing), in one write; not synced.
  bool append(std::string_view name, std::string_view bytes);
  bool exists(std::string_view name) const;
  // True when the file is gone afterwards (also when it was never there).
  bool remove(std::string_view name);
  // Full path of a valid name, or nothing (logged) for a refused one.
  std::optional<std::filesystem::path> path_of(std::string_view name) const;

  // True for a plain file name (no logging).
  static bool valid_name(std::string_view name);

 private:
  std::filesystem::path dir_;
};

}  // namespace engine
