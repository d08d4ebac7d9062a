#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using Value = std::variant<int, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

bool is_damage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One failed SQLite call: its result code and message.
struct DbError {
  int rc = SQLITE_OK;
  std::string message;
  bool damage() const { return is_damage(rc); }
};

std::filesystem::path with_suffix(const std::filesystem::path& p, const char* suffix) {
  return std::filesystem::path(p.string() + suffix);
}

}  // namespace

struct SettingsStore::Impl {
  std::filesystem::path path;
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* erase_all = nullptr;

  ValueMap values;                                                  // what reads see
  std::map<std::string, std::optional<Value>, std::less<>> pending;  // since the last flush; empty = delete
  bool clear_all = false;                                           // remove_all() since the last flush
  bool offline_logged = false;

  ~Impl() { close(); }

  void close() {
    for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &erase, &erase_all}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  DbError fail(int rc) const {
    return {rc, db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc))};
  }

  std::optional<DbError> exec(const char* sql) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return std::nullopt;
    DbError e{rc, msg ? msg : sqlite3_errstr(rc)};
    sqlite3_free(msg);
    return e;
  }

  std::optional<DbError> prepare(const char* sql, sqlite3_stmt** out) {
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return std::nullopt;
  }

  // Runs a prepared statement that returns no rows, then resets it.
  std::optional<DbError> run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    std::optional<DbError> err;
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) err = fail(rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return err;
  }

  // Opens the file, checks it, and loads every row into `values`. On failure the connection is
  // closed again and `values` is empty.
  std::optional<DbError> open() {
    values.clear();
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      DbError e = fail(rc);
      close();
      return e;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    auto err = setup();
    if (err) {
      close();
      values.clear();
    }
    return err;
  }

  std::optional<DbError> setup() {
    // WAL: a flush appends to the log and syncs it once. FULL: that sync happens at every
    // commit, so a flush that returned survives a crash of the process or of the machine.
    if (auto e = exec("PRAGMA journal_mode=WAL")) return e;
    if (auto e = exec("PRAGMA synchronous=FULL")) return e;
    if (auto e = check()) return e;
    if (auto e = exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"))
      return e;
    if (auto e = prepare("BEGIN IMMEDIATE", &begin)) return e;
    if (auto e = prepare("COMMIT", &commit)) return e;
    if (auto e = prepare("ROLLBACK", &rollback)) return e;
    if (auto e = prepare("INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", &upsert)) return e;
    if (auto e = prepare("DELETE FROM settings WHERE key = ?1", &erase)) return e;
    if (auto e = prepare("DELETE FROM settings", &erase_all)) return e;
    return load();
  }

  // A quick structural check: a truncated or overwritten file shows here rather than on some
  // later read.
  std::optional<DbError> check() {
    sqlite3_stmt* s = nullptr;
    if (auto e = prepare("PRAGMA quick_check", &s)) return e;
    std::optional<DbError> err;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
      if (verdict != "ok") err = DbError{SQLITE_CORRUPT, verdict};
    } else if (rc != SQLITE_DONE) {
      err = fail(rc);
    }
    sqlite3_finalize(s);
    return err;
  }

  std::optional<DbError> load() {
    sqlite3_stmt* s = nullptr;
    if (auto e = prepare("SELECT key, value FROM settings", &s)) return e;
    std::optional<DbError> err;
    for (;;) {
      int rc = sqlite3_step(s);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        err = fail(rc);
        break;
      }
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (!k) continue;
      std::string key(k, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER: {
          sqlite3_int64 v = sqlite3_column_int64(s, 1);
          // Only 32-bit values are ever written; anything else is not ours and reads as absent.
          if (v >= INT_MIN && v <= INT_MAX) values[std::move(key)] = static_cast<int>(v);
          break;
        }
        case SQLITE_TEXT: {
          const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
          values[std::move(key)] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
          break;
        }
        default:
          break;
      }
    }
    sqlite3_finalize(s);
    return err;
  }

  // Moves a damaged file (and its write-ahead log, which must not be replayed into the new
  // file) aside and opens a fresh one. Logs the one line that reports the damage.
  void replace_damaged(const DbError& why) {
    close();
    log_error("Settings store " + path.string() + " is damaged (" + why.message + "); moved aside as " +
              with_suffix(path, ".corrupt").string() + " and started empty");
    std::error_code ec;
    std::filesystem::rename(path, with_suffix(path, ".corrupt"), ec);
    if (ec) std::filesystem::remove(path, ec);
    auto wal = with_suffix(path, "-wal");
    if (std::filesystem::exists(wal, ec)) {
      std::filesystem::rename(wal, with_suffix(path, "-wal.corrupt"), ec);
      if (ec) std::filesystem::remove(wal, ec);
    }
    std::filesystem::remove(with_suffix(path, "-shm"), ec);
    if (auto e = open()) go_offline(*e);
  }

  void go_offline(const DbError& why) {
    close();
    if (!offline_logged)
      log_error("Settings store " + path.string() + " cannot be opened (" + why.message +
                "); settings are kept in memory only");
    offline_logged = true;
  }

  void open_or_recover() {
    if (auto e = open()) {
      if (e->damage())
        replace_damaged(*e);
      else
        go_offline(*e);
    }
  }

  std::optional<DbError> write_pending() {
    if (auto e = run(begin)) return e;
    std::optional<DbError> err;
    if (clear_all) err = run(erase_all);
    for (auto it = pending.begin(); !err && it != pending.end(); ++it) {
      const std::string& key = it->first;
      if (!it->second) {
        sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        err = run(erase);
        continue;
      }
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (const int* i = std::get_if<int>(&*it->second)) {
        sqlite3_bind_int(upsert, 2, *i);
      } else {
        const std::string& t = std::get<std::string>(*it->second);
        sqlite3_bind_text(upsert, 2, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
      }
      err = run(upsert);
    }
    if (!err) err = run(commit);
    if (err && !sqlite3_get_autocommit(db)) run(rollback);
    return err;
  }

  bool flush() {
    if (!clear_all && pending.empty()) return true;
    if (!db) return false;  // already reported when the store went offline
    // A file damaged while the game runs fails here (reported each time, the in-memory view
    // stays); the next start finds the damage and replaces the file.
    auto err = write_pending();
    if (err) {
      log_error("Settings store " + path.string() + ": flush failed (" + err->message + ")");
      return false;
    }
    pending.clear();
    clear_all = false;
    return true;
  }

  void put(std::string_view key, Value v) {
    values.insert_or_assign(std::string(key), v);
    pending.insert_or_assign(std::string(key), std::move(v));
  }
};

SettingsStore::SettingsStore(World& world) : Service(world), impl_(std::make_unique<Impl>()) {
  impl_->path = data_directory(world) / kFileName;
  impl_->open_or_recover();
}

SettingsStore::~SettingsStore() { impl_->flush(); }

int SettingsStore::get_int(std::string_view key, int default_value) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return default_value;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : default_value;
}

void SettingsStore::set_int(std::string_view key, int value) { impl_->put(key, value); }

std::string SettingsStore::get_string(std::string_view key, std::string_view default_value) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::string(default_value);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(default_value);
}

void SettingsStore::set_string(std::string_view key, std::string_view value) {
  impl_->put(key, std::string(value));
}

bool SettingsStore::has(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

void SettingsStore::remove(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it != impl_->values.end()) impl_->values.erase(it);
  if (impl_->clear_all)
    impl_->pending.erase(std::string(key));  // the pending clear already removes it
  else
    impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void SettingsStore::remove_all() {
  impl_->values.clear();
  impl_->pending.clear();
  impl_->clear_all = true;
}

bool SettingsStore::flush() { return impl_->flush(); }

bool SettingsStore::dirty() const { return impl_->clear_all || !impl_->pending.empty(); }

const std::filesystem::path& SettingsStore::path() const { return impl_->path; }

std::filesystem::path data_directory(const World& world) {
  std::filesystem::path dir = world.options().data_dir;
  if (dir.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
      dir = std::filesystem::path(xdg) / "house-escape";
    } else {
      const char* home = std::getenv("HOME");
      if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
      }
      dir = std::filesystem::path(home && home[0] ? home : ".") / ".local" / "share" / "house-escape";
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) log_error("Data folder " + dir.string() + " cannot be created (" + ec.message() + ")");
  return dir;
}

}  // namespace engine
