/*
 * Builds the ordered list of candidate asset folders and picks the first that holds the marker
 * folder. The environment override bypasses that test, and the working folder's "assets" serves as
 * the last resort.
 */
#include "engine/platform/AssetPaths.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::filesystem::path executable_directory() {
#if defined(__linux__)
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe.parent_path();
#endif
  return {};
}

std::vector<std::filesystem::path> asset_search_paths(const std::filesystem::path& installed,
                                                      const std::filesystem::path& source) {
  std::vector<std::filesystem::path> paths;
  if (const char* env = std::getenv("HE_ASSETS_DIR"); env && *env) paths.emplace_back(env);
  // The path is tidied as text only, without touching the disk: /opt/game/bin gives
  // /opt/game/share/house-escape.
  if (auto exe = executable_directory(); !exe.empty())
    paths.push_back((exe / ".." / "share" / "house-escape").lexically_normal());
  if (!installed.empty()) paths.push_back(installed);
  if (!source.empty()) paths.push_back(source);
  // Added unconditionally, so the list is never empty and front() and back() below are valid.
  paths.emplace_back("assets");
  return paths;
}

std::filesystem::path find_asset_directory(const std::string& marker, const std::filesystem::path& installed,
                                           const std::filesystem::path& source) {
  auto paths = asset_search_paths(installed, source);
  // $HE_ASSETS_DIR is taken as given, so a wrong setting shows as a missing file, not as a
  // silent fall-back to other content.
  if (const char* env = std::getenv("HE_ASSETS_DIR"); env && *env) return paths.front();
  for (const auto& p : paths) {
    std::error_code ec;
    // With an error code, a folder that cannot be examined counts as no match instead of throwing.
    if (std::filesystem::is_directory(p / marker, ec)) return p;
  }
  // Returned without the marker having been found, so callers must still cope with missing files.
  return paths.back();
}

}  // namespace engine
