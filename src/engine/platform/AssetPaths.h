#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the game's read-only content (level files) is looked for, first match wins:
//   1. $HE_ASSETS_DIR, when set;
//   2. <folder of the running binary>/../share/house-escape (an installed or unpacked game);
//   3. `installed`: the install prefix's data folder compiled in [opt, empty: skipped];
//   4. `source`: the source tree's assets folder of a developer build [opt, empty: skipped];
//   5. "assets" in the working folder.
// A candidate matches when it holds `marker` (a sub-folder such as "levels").
std::vector<std::filesystem::path> asset_search_paths(const std::filesystem::path& installed,
                                                      const std::filesystem::path& source);
std::filesystem::path find_asset_directory(const std::string& marker, const std::filesystem::path& installed,
                                           const std::filesystem::path& source);

// The folder of the running program, or empty where the platform does not tell.
std::filesystem::path executable_directory();

}  // namespace engine
