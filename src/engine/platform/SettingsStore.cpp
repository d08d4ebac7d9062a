#include "engine/platform/SettingsStore.h"

#include <map>
#include <variant>

#include "engine/core/World.h"

namespace engine {

// Placeholder: in memory only, until the SQLite store lands.
struct SettingsStore::Impl {
  std::filesystem::path path;
  std::map<std::string, std::variant<int, std::string>, std::less<>> values;
};

SettingsStore::SettingsStore(World& world) : Service(world), impl_(std::make_unique<Impl>()) {
  impl_->path = data_directory(world) / kFileName;
}
SettingsStore::~SettingsStore() = default;

int SettingsStore::get_int(std::string_view key, int default_value) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return default_value;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return default_value;
}
void SettingsStore::set_int(std::string_view key, int value) { impl_->values[std::string(key)] = value; }
std::string SettingsStore::get_string(std::string_view key, std::string_view default_value) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::string(default_value);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(default_value);
}
void SettingsStore::set_string(std::string_view key, std::string_view value) {
  impl_->values[std::string(key)] = std::string(value);
}
bool SettingsStore::has(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }
void SettingsStore::remove(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it != impl_->values.end()) impl_->values.erase(it);
}
void SettingsStore::remove_all() { impl_->values.clear(); }
bool SettingsStore::flush() { return true; }
bool SettingsStore::dirty() const { return false; }
const std::filesystem::path& SettingsStore::path() const { return impl_->path; }

std::filesystem::path data_directory(const World& world) { return world.options().data_dir; }

}  // namespace engine
