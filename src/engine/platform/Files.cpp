#include "engine/platform/Files.h"

#include "engine/platform/SettingsStore.h"

namespace engine {

Files::Files(World& world) : Service(world), dir_(data_directory(world)) {}
std::optional<std::string> Files::read(std::string_view) const { return std::nullopt; }
bool Files::write(std::string_view, std::string_view) { return false; }
bool Files::append(std::string_view, std::string_view) { return false; }
bool Files::exists(std::string_view) const { return false; }
bool Files::remove(std::string_view) { return false; }
std::optional<std::filesystem::path> Files::path_of(std::string_view) const { return std::nullopt; }
bool Files::valid_name(std::string_view) { return false; }

}  // namespace engine
