#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Service.h"

namespace engine {

// Durable key-value store of the game's saved state (ints and texts), on SQLite in the data
// folder ("settings.db"). Writes are visible at once; flush() commits every write since the last
// flush in one transaction. A process that dies between flushes loses only the unflushed writes.
// A store file that is damaged or not a database is logged once, moved aside as
// "<name>.corrupt" and replaced by an empty store.
class SettingsStore : public Service {
 public:
  static constexpr const char* kFileName = "settings.db";

  explicit SettingsStore(World& world);  // opens <data dir>/settings.db
  ~SettingsStore() override;             // flushes; logs what could not be saved

  // A key holds an int or a text; reading it as the other type gives the caller's default.
  int get_int(std::string_view key, int default_value = 0) const;
  void set_int(std::string_view key, int value);
  std::string get_string(std::string_view key, std::string_view default_value = {}) const;
  void set_string(std::string_view key, std::string_view value);
  bool has(std::string_view key) const;
  void remove(std::string_view key);
  void remove_all();
  // Commits the pending writes in one transaction; false when the disk refuses them (logged
  // once until a flush succeeds again). Writes that failed stay pending and go with the next
  // flush, which first tries again to open the file for writing when that failed before.
  bool flush();
  // True while writes wait for a flush.
  bool dirty() const;
  // Empty while progress reaches the disk; otherwise a line for the player, such as
  // "Progress cannot be saved: the disk is full". Set when opening for writing or a flush fails,
  // cleared by the next flush that succeeds.
  const std::string& save_problem() const;
  bool saving() const { return save_problem().empty(); }

  const std::filesystem::path& path() const;

  // The SQLite file-system layer (VFS), by its registered name, that stores opened from now on
  // use; empty (the default) for SQLite's own. Only tests set it, to put a disk that fails on
  // demand under the store. It outlasts world restarts; the test that sets it clears it.
  static void set_vfs_for_tests(std::string name);

  // Every value in key order: `int_value` or `text` is set, the other null (recordings).
  void visit(const std::function<void(std::string_view key, const int* int_value, const std::string* text)>& fn) const;
  // Every value, in key order (the state hash).
  void hash_state(StateHasher& h) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The data folder: WorldOptions::data_dir if set, else $XDG_DATA_HOME/house-escape, else
// ~/.local/share/house-escape. Created when missing; when that fails the error is logged, or
// handed to the caller through `failure` when one is given.
std::filesystem::path data_directory(const World& world, std::error_code* failure = nullptr);

}  // namespace engine
