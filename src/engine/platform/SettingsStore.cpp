#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <variant>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"

namespace engine {

namespace {

std::string& vfs_name() {
  static std::string name;
  return name;
}

// The VFS argument of sqlite3_open_v2: null for SQLite's default.
const char* vfs() { return vfs_name().empty() ? nullptr : vfs_name().c_str(); }

using Value = std::variant<int, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// The one table of the store, exactly as SQLite keeps its definition. A "settings" object of
// any other shape (a view, other columns, triggers) was not made by this store.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Rescue copies of damaged files: "<name>.corrupt" is the newest, then ".corrupt.1" .. ".4".
constexpr int kRescueCopies = 5;

// Files that SQLite keeps beside the database and that belong to its content.
constexpr const char* kCompanions[] = {"-wal", "-journal"};

// One failed SQLite call: its result code, the OS error behind it (0 when none) and its message.
struct DbError {
  int rc = SQLITE_OK;
  int sys_errno = 0;
  std::string message;
};

std::filesystem::path with_suffix(const std::filesystem::path& p, const std::string& suffix) {
  return std::filesystem::path(p.string() + suffix);
}

std::filesystem::path rescue_name(const std::filesystem::path& p, int index) {
  return with_suffix(p, index == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(index));
}

// errno values of the write probe that come from the store file itself rather than its folder.
constexpr int kFileRefused = 1 << 16;

// Whether the folder of `file` takes a new file and `file` (when it exists) opens for writing:
// 0 when both work, else the errno of the first that fails (with kFileRefused added when the
// file refuses). Tried for real, not looked up in the permission bits, so that read-only mounts
// and dropped privileges show as they are.
int write_probe(const std::filesystem::path& file) {
  std::string probe = with_suffix(file, ".probe-" + std::to_string(::getpid())).string();
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(probe.c_str());
  fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : (errno | kFileRefused);
  ::close(fd);
  return 0;
}

// The player-facing reason for an OS error that keeps the store from writing.
std::string disk_reason(int sys_errno, int rc) {
  const bool file = (sys_errno & kFileRefused) != 0;
  sys_errno &= ~kFileRefused;
  if ((rc & 0xff) == SQLITE_FULL || sys_errno == ENOSPC || sys_errno == EDQUOT) return "the disk is full";
  switch (sys_errno) {
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return file ? "the save file is read-only" : "the data folder is read-only";
    case ENOTDIR:
    case ENOENT:
    case EEXIST:
      return "the data folder cannot be made";
    case EISDIR:
      return "something else is in the save file's place";
    default:
      break;
  }
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return "another program holds the saved state";
  return "the disk cannot be written";
}

}  // namespace

struct SettingsStore::Impl {
  std::filesystem::path path;
  std::error_code folder_failure;  // the data folder could not be made
  sqlite3* db = nullptr;           // open for writing, statements ready; null otherwise
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* erase_all = nullptr;

  ValueMap values;                                                  // what reads see
  std::map<std::string, std::optional<Value>, std::less<>> pending;  // since the last flush; empty = delete
  bool clear_all = false;                                           // remove_all() since the last flush
  // `values` holds the file's content (plus the pending writes). False when the file could not
  // be read at all; the first open for writing then merges what the file holds.
  bool loaded = false;
  std::string problem;  // empty while saving works; see save_problem()

  ~Impl() { close(); }

  void close() {
    for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &erase, &erase_all}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  static DbError fail(sqlite3* handle, int rc) {
    if (!handle) return {rc, 0, sqlite3_errstr(rc)};
    return {rc, sqlite3_system_errno(handle), sqlite3_errmsg(handle)};
  }

  static std::optional<DbError> exec(sqlite3* handle, const char* sql) {
    char* msg = nullptr;
    int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return std::nullopt;
    DbError e{rc, sqlite3_system_errno(handle), msg ? msg : sqlite3_errstr(rc)};
    sqlite3_free(msg);
    return e;
  }

  static std::optional<DbError> prepare(sqlite3* handle, const char* sql, sqlite3_stmt** out) {
    int rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (rc != SQLITE_OK) return fail(handle, rc);
    return std::nullopt;
  }

  // Runs a prepared statement that returns no rows, then resets it.
  std::optional<DbError> run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    std::optional<DbError> err;
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) err = fail(db, rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return err;
  }

  // Runs a one-column query and returns its first text (empty when there is no row).
  static std::optional<DbError> query_text(sqlite3* handle, const char* sql, std::string& out) {
    sqlite3_stmt* s = nullptr;
    if (auto e = prepare(handle, sql, &s)) return e;
    std::optional<DbError> err;
    out.clear();
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      if (text) out = reinterpret_cast<const char*>(text);
    } else if (rc != SQLITE_DONE) {
      err = fail(handle, rc);
    }
    sqlite3_finalize(s);
    return err;
  }

  // The whole-file check (index order included) and the shape of the "settings" object. Reads
  // only: a file about to be declared damaged must reach its rescue copy as it was found.
  static std::optional<DbError> check(sqlite3* handle) {
    std::string verdict;
    if (auto e = query_text(handle, "PRAGMA integrity_check(1)", verdict)) return e;
    if (verdict != "ok") return DbError{SQLITE_CORRUPT, 0, verdict};
    sqlite3_stmt* s = nullptr;
    // SQLite's names ignore case: "SETTINGS" is the same table to it. It also reads a name stored
    // as a blob as its text, so the names are compared as text.
    if (auto e = prepare(handle,
                         "SELECT type, name, tbl_name, sql FROM sqlite_schema"
                         " WHERE CAST(name AS TEXT) = 'settings' COLLATE NOCASE"
                         " OR CAST(tbl_name AS TEXT) = 'settings' COLLATE NOCASE",
                         &s))
      return e;
    std::optional<DbError> err;
    for (;;) {
      int rc = sqlite3_step(s);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        err = fail(handle, rc);
        break;
      }
      auto text = [&](int column) {
        const unsigned char* t = sqlite3_column_text(s, column);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
      };
      const std::string type = text(0);
      bool ours = type == "table" && text(1) == "settings" && text(2) == "settings" && text(3) == kCreateTable;
      if (!ours) {
        err = DbError{SQLITE_CORRUPT, 0, "a foreign 'settings' " + (type.empty() ? std::string("object") : type)};
        break;
      }
    }
    sqlite3_finalize(s);
    return err;
  }

  // Reads every row into `into`.
  static std::optional<DbError> load(sqlite3* handle, ValueMap& into) {
    sqlite3_stmt* s = nullptr;
    // A file that never got its table (made but not set up) holds nothing.
    std::string table;
    if (auto e = query_text(handle, "SELECT name FROM sqlite_schema WHERE CAST(name AS TEXT) = 'settings' COLLATE NOCASE", table))
      return e;
    if (table.empty()) return std::nullopt;
    if (auto e = prepare(handle, "SELECT key, value FROM settings", &s)) return e;
    std::optional<DbError> err;
    for (;;) {
      int rc = sqlite3_step(s);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        err = fail(handle, rc);
        break;
      }
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (!k) continue;
      std::string key(k, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER: {
          sqlite3_int64 v = sqlite3_column_int64(s, 1);
          // Only 32-bit values are ever written; anything else is not ours and reads as absent.
          if (v >= INT_MIN && v <= INT_MAX) into[std::move(key)] = static_cast<int>(v);
          break;
        }
        case SQLITE_TEXT: {
          const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
          into[std::move(key)] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
          break;
        }
        default:
          break;
      }
    }
    sqlite3_finalize(s);
    return err;
  }

  // Whether a failure comes from the disk or the folder (the file may be sound) rather than
  // from the file's content. Errors that SQLite could also report for a content fault (read-only
  // or unopenable database) count as the disk's only when a real write probe fails too.
  std::optional<int> disk_errno(const DbError& e) const {
    int primary = e.rc & 0xff;
    switch (primary) {
      case SQLITE_FULL:
      case SQLITE_NOMEM:
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return e.sys_errno;
      case SQLITE_IOERR:
        if (e.rc == SQLITE_IOERR_SHORT_READ) return std::nullopt;  // a file shorter than it says
        return e.sys_errno;
      case SQLITE_CANTOPEN:
      case SQLITE_READONLY:
      case SQLITE_PERM:
      case SQLITE_AUTH: {
        if (folder_failure) return folder_failure.value();
        int probe = write_probe(path);
        if (probe != 0) return probe;
        std::error_code ec;
        // A folder or other non-file in the store's place is not ours to move aside.
        if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) return EISDIR;
        // An open that the OS refused (a journal or log that a full disk cannot make, say)
        // carries the OS error; the read-only kinds beyond the plain one name the folder, the
        // lock or the log's index, not the file's content.
        if (e.sys_errno != 0) return e.sys_errno;
        if (e.rc != SQLITE_READONLY && primary == SQLITE_READONLY) return 0;
        return std::nullopt;
      }
      default:
        return std::nullopt;
    }
  }

  // Opens the file for writing: checks it, switches it to the write-ahead log, makes the table
  // and the statements, and (with `into`) reads every row. On failure nothing stays open.
  std::optional<DbError> open_for_writing(ValueMap* into) {
    close();
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs());
    if (rc != SQLITE_OK) {
      DbError e = fail(handle, rc);
      sqlite3_close_v2(handle);
      return e;
    }
    db = handle;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    auto err = set_up(into);
    if (err) close();
    return err;
  }

  std::optional<DbError> set_up(ValueMap* into) {
    if (sqlite3_db_readonly(db, "main") == 1) return DbError{SQLITE_READONLY, 0, "the file opens read-only"};
    if (auto e = check(db)) return e;
    // WAL: a flush appends to the log and syncs it once. FULL: that sync happens at every
    // commit, so a flush that returned survives a crash of the process or of the machine.
    std::string mode;
    if (auto e = query_text(db, "PRAGMA journal_mode=WAL", mode)) return e;
    if (mode != "wal") return DbError{SQLITE_CANTOPEN, 0, "the write-ahead log cannot be used (journal mode " + mode + ")"};
    if (auto e = exec(db, "PRAGMA synchronous=FULL")) return e;
    // A file can open for writing and still refuse every write (its header says so, or another
    // program holds the lock): find that now, not at the first flush.
    if (auto e = writes_refused()) return e;
    if (auto e = exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"))
      return e;
    if (auto e = prepare(db, "BEGIN IMMEDIATE", &begin)) return e;
    if (auto e = prepare(db, "COMMIT", &commit)) return e;
    if (auto e = prepare(db, "ROLLBACK", &rollback)) return e;
    if (auto e = prepare(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", &upsert)) return e;
    if (auto e = prepare(db, "DELETE FROM settings WHERE key = ?1", &erase)) return e;
    if (auto e = prepare(db, "DELETE FROM settings", &erase_all)) return e;
    if (into) return load(db, *into);
    return std::nullopt;
  }

  // A write that is rolled back (so nothing reaches the disk): an error when the file refuses it.
  std::optional<DbError> writes_refused() {
    std::string version;
    if (auto e = query_text(db, "PRAGMA user_version", version)) return e;
    if (auto e = exec(db, "BEGIN IMMEDIATE")) return e;
    std::string write = "PRAGMA user_version=" + std::to_string(std::atoi(version.c_str()));
    auto err = exec(db, write.c_str());
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return err;
  }

  // Reads a file that cannot be written: checked like any other, then every row. The
  // connection is closed again; writes wait in memory. Tried in three ways, each needing less of
  // the disk: a plain read-only open; one that keeps the write-ahead log's index in private
  // memory (exclusive locking mode, so no shared-memory file has to be made or grown, which a
  // full disk refuses; the lock that mode takes needs a file open for writing, so the connection
  // is made query-only and folds nothing in when it closes); and, with no log left over, the
  // main file alone as an immutable file.
  std::optional<DbError> read_only(ValueMap& into) {
    auto attempt = [&](const std::string& name, int flags, bool private_index) -> std::optional<DbError> {
      into.clear();
      sqlite3* handle = nullptr;
      int rc = sqlite3_open_v2(name.c_str(), &handle, flags, vfs());
      std::optional<DbError> err;
      if (rc != SQLITE_OK) {
        err = fail(handle, rc);
      } else {
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_busy_timeout(handle, 2000);
        if (private_index) {
          sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
          err = exec(handle, "PRAGMA query_only=1");
          if (!err) err = exec(handle, "PRAGMA locking_mode=EXCLUSIVE");
        }
        if (!err) err = check(handle);
        if (!err) err = load(handle, into);
      }
      sqlite3_close_v2(handle);
      return err;
    };
    auto err = attempt(path.string(), SQLITE_OPEN_READONLY, false);
    if (!err || !disk_errno(*err)) return err;
    if (!attempt(path.string(), SQLITE_OPEN_READWRITE, true)) return std::nullopt;
    // The log or its index cannot be opened at all (a folder that takes no new files, a disk
    // that makes none): with no log or journal left over the main file holds everything.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return err;
    for (const char* c : kCompanions) {
      auto companion = with_suffix(path, c);
      if (std::filesystem::exists(companion, ec) && std::filesystem::file_size(companion, ec) > 0) return err;
    }
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
      if (std::isalnum(c) || std::strchr("/-_.~", c)) {
        uri += static_cast<char>(c);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        uri += hex;
      }
    }
    if (!attempt(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false)) return std::nullopt;
    into.clear();
    return err;
  }

  // Moves a damaged file (and the log that belongs to it, which must not be replayed into the
  // new file) aside as the newest rescue copy. False when it cannot be moved.
  bool move_aside(std::string& copy, std::string& why) {
    std::error_code ec;
    auto shift = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
      if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
    };
    for (const char* c : kCompanions) std::filesystem::remove(with_suffix(rescue_name(path, kRescueCopies - 1), c), ec);
    std::filesystem::remove(rescue_name(path, kRescueCopies - 1), ec);
    for (int i = kRescueCopies - 2; i >= 0; --i) {
      shift(rescue_name(path, i), rescue_name(path, i + 1));
      for (const char* c : kCompanions) shift(with_suffix(rescue_name(path, i), c), with_suffix(rescue_name(path, i + 1), c));
    }
    auto target = rescue_name(path, 0);
    std::filesystem::rename(path, target, ec);
    if (ec) {
      why = ec.message();
      return false;
    }
    for (const char* c : kCompanions) {
      std::error_code cec;
      auto companion = with_suffix(path, c);
      if (std::filesystem::exists(companion, cec)) {
        std::filesystem::rename(companion, with_suffix(target, c), cec);
        if (cec) std::filesystem::remove(companion, cec);
      }
    }
    std::filesystem::remove(with_suffix(path, "-shm"), ec);
    copy = target.string();
    return true;
  }

  void saving_off(const std::string& reason, const std::string& line) {
    bool first = problem.empty();
    problem = "Progress cannot be saved: " + reason;
    if (first) log_error(line);
  }

  // Replaces a damaged file by a fresh one. Everything that reads see is written to it at the
  // next flush. Logs the one line that reports the damage.
  void replace_damaged(const DbError& why) {
    close();
    std::string copy, move_error;
    if (!move_aside(copy, move_error)) {
      saving_off("the saved state is damaged",
                 "Settings store " + path.string() + " is damaged (" + why.message + ") and cannot be moved aside (" +
                     move_error + "); progress is kept in memory only");
      return;
    }
    bool was_saving = problem.empty();
    if (auto e = open_for_writing(nullptr)) {
      auto disk = disk_errno(*e);
      saving_off(disk ? disk_reason(*disk, e->rc) : "the saved state is damaged",
                 "Settings store " + path.string() + " is damaged (" + why.message + "); moved aside as " + copy +
                     ", and a new one cannot be made (" + e->message + "); progress is kept in memory only");
      return;
    }
    log_error("Settings store " + path.string() + " is damaged (" + why.message + "); moved aside as " + copy +
              (loaded && !values.empty() ? " and written anew from memory" : " and started empty"));
    if (!was_saving) log_info("Settings store " + path.string() + ": saving works again");
    problem.clear();
    if (loaded && !values.empty()) {
      clear_all = true;
      for (const auto& [key, value] : values) pending.insert_or_assign(key, value);
    }
    loaded = true;
  }

  void open_at_start() {
    std::error_code ec;
    bool existed = std::filesystem::exists(path, ec);
    auto err = open_for_writing(&values);
    if (!err) {
      loaded = true;
      return;
    }
    values.clear();
    auto disk = disk_errno(*err);
    if (!disk) {
      if (existed) {
        replace_damaged(*err);
        return;
      }
      disk = err->sys_errno;
    }
    std::string reason = disk_reason(*disk, err->rc);
    if (folder_failure) {
      saving_off(reason, "Settings store " + path.string() + " cannot be opened (the data folder cannot be made: " +
                             folder_failure.message() + "); progress is kept in memory only");
      loaded = true;  // nothing can be there
      return;
    }
    auto read_err = read_only(values);
    if (!read_err) {
      loaded = true;
      saving_off(reason, "Settings store " + path.string() + " cannot be written (" + reason + ": " + err->message +
                             "); the saved values are read, and progress is kept in memory until it can be saved");
      return;
    }
    values.clear();
    loaded = !std::filesystem::exists(path, ec);
    saving_off(reason, "Settings store " + path.string() + " cannot be opened (" + reason + ": " + err->message +
                           (read_err->message != err->message ? "; " + read_err->message : std::string()) +
                           "); progress is kept in memory until it can be saved");
  }

  // Tries again to open the file for writing (at a flush, after it failed). False while it fails.
  bool reopen() {
    std::error_code ec;
    if (folder_failure) {
      std::filesystem::create_directories(path.parent_path(), folder_failure);
      if (folder_failure) return false;
    }
    bool existed = std::filesystem::exists(path, ec);
    ValueMap on_file;
    auto err = open_for_writing(loaded ? nullptr : &on_file);
    if (err) {
      auto disk = disk_errno(*err);
      if (!disk && existed) {
        replace_damaged(*err);
        return db != nullptr;
      }
      problem = "Progress cannot be saved: " + disk_reason(disk.value_or(err->sys_errno), err->rc);
      return false;
    }
    if (!loaded && !clear_all) {
      // What the file holds and nothing since has changed joins the values.
      for (auto& [key, value] : on_file)
        if (!pending.count(key)) values.insert({key, std::move(value)});
    }
    loaded = true;
    return true;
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
    if (!db && !reopen()) return false;  // reported when saving went off
    if (!clear_all && pending.empty()) return true;
    // A file damaged while the game runs fails here (the in-memory view stays); the next start
    // finds the damage and replaces the file.
    auto err = write_pending();
    if (err) {
      auto disk = disk_errno(*err);
      saving_off(disk ? disk_reason(*disk, err->rc) : "the saved state is damaged",
                 "Settings store " + path.string() + ": flush failed (" + err->message +
                     "); progress is kept in memory until it can be saved");
      return false;
    }
    pending.clear();
    clear_all = false;
    if (!problem.empty()) {
      problem.clear();
      log_info("Settings store " + path.string() + ": saving works again");
    }
    return true;
  }

  void put(std::string_view key, Value v) {
    values.insert_or_assign(std::string(key), v);
    pending.insert_or_assign(std::string(key), std::move(v));
  }
};

SettingsStore::SettingsStore(World& world) : Service(world), impl_(std::make_unique<Impl>()) {
  impl_->path = data_directory(world, &impl_->folder_failure) / kFileName;
  impl_->open_at_start();
}

SettingsStore::~SettingsStore() {
  // The last chance to save: what still fails now is lost, and the log says so.
  if (!impl_->flush())
    log_error("Settings store " + impl_->path.string() + ": the progress of this run was not saved (" +
              impl_->problem + ")");
}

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

void SettingsStore::visit(
    const std::function<void(std::string_view key, const int* int_value, const std::string* text)>& fn) const {
  for (const auto& [key, value] : impl_->values) fn(key, std::get_if<int>(&value), std::get_if<std::string>(&value));
}

void SettingsStore::hash_state(StateHasher& h) const {
  h.add(static_cast<uint64_t>(impl_->values.size()));
  for (const auto& [key, value] : impl_->values) {
    h.add(key);
    if (const int* i = std::get_if<int>(&value)) {
      h.add(*i);
    } else {
      h.add(std::get<std::string>(value));
    }
  }
}

bool SettingsStore::dirty() const { return impl_->clear_all || !impl_->pending.empty(); }

const std::string& SettingsStore::save_problem() const { return impl_->problem; }

const std::filesystem::path& SettingsStore::path() const { return impl_->path; }

void SettingsStore::set_vfs_for_tests(std::string name) { vfs_name() = std::move(name); }

std::filesystem::path data_directory(const World& world, std::error_code* failure) {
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
  if (failure) *failure = ec;
  else if (ec) log_error("Data folder " + dir.string() + " cannot be created (" + ec.message() + ")");
  return dir;
}

}  // namespace engine
