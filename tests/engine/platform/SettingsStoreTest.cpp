#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include "engine/platform/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/FailingVfs.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

using testing_support::read_bytes;
using testing_support::write_bytes;

SettingsStore& store(TestWorld& tw) { return tw->service<SettingsStore>(); }



// Saves `values` and closes the store, so that the whole save sits in the main file.
void save(TestWorld& tw, std::initializer_list<std::pair<const char*, int>> values) {
  auto& s = store(tw);
  for (auto& [key, value] : values) s.set_int(key, value);
  EXPECT_TRUE(s.flush());
  tw.restart();
}

// A database made by someone else: runs `sql` on a new file.
std::string foreign_database(const std::filesystem::path& dir, const char* sql) {
  auto p = dir / "foreign.db";
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  std::string bytes = read_bytes(p);
  std::filesystem::remove(p);
  return bytes;
}

// The store's own file of one saved key, with one header byte changed.
std::string with_header_byte(TestWorld& tw, size_t offset, char byte) {
  save(tw, {{"key1", 1}});
  std::string bytes = read_bytes(tw.data_dir() / "settings.db");
  bytes[offset] = byte;
  return bytes;
}

}  // namespace

TEST(SettingsStore, TypesAndDefaults) {
  TestWorld tw;
  auto& s = store(tw);
  EXPECT_EQ(s.get_int("missing"), 0);
  EXPECT_EQ(s.get_int("missing", 7), 7);
  EXPECT_EQ(s.get_string("missing"), "");
  EXPECT_EQ(s.get_string("missing", "dflt"), "dflt");
  EXPECT_FALSE(s.has("missing"));

  s.set_int("n", -42);
  s.set_string("t", "0,2");
  EXPECT_EQ(s.get_int("n", 5), -42);
  EXPECT_EQ(s.get_string("t"), "0,2");
  // Reading a key as the other type gives the caller's default, but the key is there.
  EXPECT_EQ(s.get_string("n", "x"), "x");
  EXPECT_EQ(s.get_int("t", 9), 9);
  EXPECT_TRUE(s.has("n"));
  EXPECT_TRUE(s.has("t"));
  // A write of the other type replaces the value and its type.
  s.set_string("n", "now text");
  EXPECT_EQ(s.get_int("n", 3), 3);
  EXPECT_EQ(s.get_string("n"), "now text");
}

// Values and keys that SQL text or C strings would mangle round-trip through the file.
TEST(SettingsStore, ValuesSurviveRestart) {
  TestWorld tw;
  const std::string nasty_key = "'; DROP TABLE settings; --";
  const std::string binary_text("a\0b\"c\xc3\xa9", 6);
  {
    auto& s = store(tw);
    s.set_int("min", INT_MIN);
    s.set_int("max", INT_MAX);
    s.set_int("zero", 0);
    s.set_string("empty", "");
    s.set_string(nasty_key, binary_text);
    s.set_int("PurchasedItem", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());
  }
  tw.restart();
  auto& s = store(tw);
  EXPECT_EQ(s.get_int("min", 1), INT_MIN);
  EXPECT_EQ(s.get_int("max"), INT_MAX);
  EXPECT_EQ(s.get_int("zero", 5), 0);
  EXPECT_TRUE(s.has("empty"));
  EXPECT_EQ(s.get_string("empty", "d"), "");
  EXPECT_EQ(s.get_string(nasty_key), binary_text);
  EXPECT_EQ(s.get_int("PurchasedItem"), 1);
  EXPECT_EQ(tw.log().errors(), 0);
}

TEST(SettingsStore, WritesAreVisibleAtOnceAndQuitFlushes) {
  TestWorld tw;
  {
    auto& s = store(tw);
    EXPECT_FALSE(s.dirty());
    s.set_int("coins", 10);
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(s.get_int("coins"), 10);
    s.set_int("coins", 11);
    EXPECT_EQ(s.get_int("coins"), 11);
  }
  tw.restart();  // a normal quit: the store flushes as it closes
  EXPECT_EQ(store(tw).get_int("coins"), 11);
}

TEST(SettingsStore, RemoveAndRemoveAll) {
  TestWorld tw;
  {
    auto& s = store(tw);
    s.set_int("a", 1);
    s.set_int("b", 2);
    s.set_string("c", "3");
    ASSERT_TRUE(s.flush());
    s.remove("a");
    EXPECT_FALSE(s.has("a"));
    EXPECT_EQ(s.get_int("a", -1), -1);
    s.remove_all();
    EXPECT_FALSE(s.has("b"));
    EXPECT_FALSE(s.has("c"));
    s.set_int("b", 20);  // a write after remove_all survives it
    s.set_int("d", 4);
    s.remove("d");       // and a remove after it stays removed
    s.remove("never-there");
    ASSERT_TRUE(s.flush());
  }
  tw.restart();
  auto& s = store(tw);
  EXPECT_FALSE(s.has("a"));
  EXPECT_EQ(s.get_int("b"), 20);
  EXPECT_FALSE(s.has("c"));
  EXPECT_FALSE(s.has("d"));
  EXPECT_FALSE(s.has("never-there"));
  // remove of a flushed key, then flush: gone after restart too.
  s.remove("b");
  ASSERT_TRUE(s.flush());
  tw.restart();
  EXPECT_FALSE(store(tw).has("b"));
}

TEST(SettingsStore, DataFolderFollowsOptionsThenXdg) {
  TestWorld tw;
  EXPECT_EQ(store(tw).path(), tw.data_dir() / "settings.db");

  WorldOptions no_dir;
  World bare(no_dir);
  std::string xdg = (tw.data_dir() / "xdg").string();
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  auto dir = data_directory(bare);
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(dir, std::filesystem::path(xdg) / "house-escape");
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

// A damaged file is reported once, kept aside, and the game goes on with an empty store.
TEST(SettingsStore, DamagedFileIsMovedAsideAndReplaced) {
  struct Case {
    const char* what;
    std::string (*make)(TestWorld&);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](TestWorld&) { return std::string("this is not a database at all\n\x01\x02\xff", 33) + std::string(5000, 'x'); }},
      {"truncated database",
       [](TestWorld& tw) {
         {
           auto& s = store(tw);
           for (int i = 0; i < 400; ++i) s.set_string("key" + std::to_string(i), std::string(200, 'a' + i % 26));
           EXPECT_TRUE(s.flush());
         }
         tw.restart();  // closes the store: everything is in the main file now
         auto p = tw.data_dir() / "settings.db";
         std::string full = read_bytes(p);
         EXPECT_GT(full.size(), 8192u);
         return full.substr(0, full.size() / 2);
       }},
      // Damage that SQLite reports as something else than a damaged file.
      {"unsupported file format", [](TestWorld& tw) { return with_header_byte(tw, 47, 5); }},
      {"header that forbids writing", [](TestWorld& tw) { return with_header_byte(tw, 18, 3); }},
      {"a settings view",
       [](TestWorld& tw) { return foreign_database(tw.data_dir(), "CREATE VIEW settings AS SELECT 'key1' AS key, 1 AS value"); }},
      {"a settings table of other types",
       [](TestWorld& tw) {
         return foreign_database(tw.data_dir(),
                                 "CREATE TABLE settings(key INTEGER PRIMARY KEY, value INTEGER); INSERT INTO settings VALUES(1, 1)");
       }},
      {"a settings table named in other case",
       [](TestWorld& tw) {
         return foreign_database(tw.data_dir(),
                                 "CREATE TABLE Settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                 "INSERT INTO Settings VALUES('key1', 1)");
       }},
      {"a trigger on the settings table",
       [](TestWorld& tw) {
         return foreign_database(tw.data_dir(),
                                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                 "CREATE TRIGGER keep BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'kept'); END");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    std::string bytes = c.make(tw);
    tw.restart();
    auto db = tw.data_dir() / "settings.db";
    write_bytes(db, bytes);
    tw.log().clear();

    auto& s = store(tw);
    EXPECT_EQ(tw.log().errors(), 1);
    EXPECT_EQ(tw.log().count_containing(db.string()), 1);
    EXPECT_FALSE(s.has("key1"));
    EXPECT_TRUE(read_bytes(tw.data_dir() / "settings.db.corrupt") == bytes);

    s.set_int("coins", 5);
    EXPECT_TRUE(s.flush());
    tw.restart();
    EXPECT_EQ(store(tw).get_int("coins"), 5);
    EXPECT_EQ(tw.log().errors(), 1);  // the new file is sound: nothing more reported
    EXPECT_TRUE(store(tw).saving());
  }
}

// A one-bit change in a stored key leaves the file readable but its rows out of order, so that
// a stale row can win over every later save. The whole check finds it before anything writes to
// the file, in either journal mode.
TEST(SettingsStore, RowsOutOfOrderAreDamage) {
  for (bool rollback_journal : {false, true}) {
    SCOPED_TRACE(rollback_journal ? "rollback journal" : "write-ahead log");
    TestWorld tw;
    save(tw, {{"slot-1", 1}, {"slot-3", 3}, {"slot-5", 5}});
    auto db = tw.data_dir() / "settings.db";
    std::string bytes = read_bytes(db);
    size_t at = bytes.find("slot-1");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find("slot-1", at + 1), std::string::npos);
    bytes[at + 5] ^= 0x04;  // "slot-1" reads "slot-5": the first row now sorts after the second
    if (rollback_journal) bytes[18] = bytes[19] = 1;
    write_bytes(db, bytes);

    auto& s = store(tw);
    EXPECT_EQ(tw.log().errors(), 1);
    EXPECT_TRUE(read_bytes(tw.data_dir() / "settings.db.corrupt") == bytes);  // untouched by the open
    EXPECT_FALSE(s.has("slot-3"));
    s.set_int("slot-5", 7);
    EXPECT_TRUE(s.flush());
    tw.restart();
    EXPECT_EQ(store(tw).get_int("slot-5"), 7);
    EXPECT_EQ(tw.log().errors(), 1);
  }
}

// Each damage keeps its own copy: the newest is ".corrupt", older ones are numbered, five at most.
TEST(SettingsStore, RescueCopiesAreNumberedAndTheOldestDropped) {
  TestWorld tw;
  auto db = tw.data_dir() / "settings.db";
  for (int i = 1; i <= 7; ++i) {
    write_bytes(db, "damage number " + std::to_string(i) + std::string(600, '?'));
    store(tw).set_int("round", i);  // the store of each round is written to the new file
    tw.restart();
  }
  auto copy = [&](const char* suffix) { return read_bytes(tw.data_dir() / (std::string("settings.db") + suffix)); };
  EXPECT_EQ(copy(".corrupt").substr(0, 15), "damage number 7");
  EXPECT_EQ(copy(".corrupt.1").substr(0, 15), "damage number 6");
  EXPECT_EQ(copy(".corrupt.4").substr(0, 15), "damage number 3");
  EXPECT_FALSE(std::filesystem::exists(tw.data_dir() / "settings.db.corrupt.5"));
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(tw.data_dir())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 6);  // five copies and the live store
  EXPECT_EQ(store(tw).get_int("round"), 7);  // each new file took its round's save
  EXPECT_EQ(tw.log().errors(), 7);
}

// A folder that takes no writes: the intact save is shown, new progress waits in memory, the
// reason is there for the menus, and the first flush after the folder is writable again saves it.
TEST(SettingsStore, ReadOnlyFolderShowsTheSaveAndKeepsProgress) {
  TestWorld tw;
  save(tw, {{"coins", 42}, {"level", 3}});
  auto db = tw.data_dir() / "settings.db";
  const std::string before = read_bytes(db);
  {
    testing_support::ReadOnlyFolder folder(tw.data_dir());
    if (!folder.works()) GTEST_SKIP() << "this machine cannot make a folder read-only";
    auto& s = store(tw);
    EXPECT_EQ(s.get_int("coins"), 42);
    EXPECT_EQ(s.get_int("level"), 3);
    EXPECT_EQ(s.save_problem(), "Progress cannot be saved: the data folder is read-only");
    EXPECT_EQ(tw.log().errors(), 1);
    s.set_int("coins", 50);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.get_int("coins"), 50);
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(tw.log().errors(), 1);
    EXPECT_TRUE(read_bytes(db) == before);
    EXPECT_FALSE(std::filesystem::exists(tw.data_dir() / "settings.db.corrupt"));
    folder.release();
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(s.saving());
    EXPECT_EQ(tw.log().count("Settings store " + db.string() + ": saving works again"), 1);
  }
  tw.restart();
  EXPECT_EQ(store(tw).get_int("coins"), 50);
  EXPECT_EQ(store(tw).get_int("level"), 3);
}

// The read-only path opens the file by a URI: folder names with URI characters still work.
TEST(SettingsStore, ReadOnlyFolderWithAnOddName) {
  TestWorld tw;
  WorldOptions opts = tw->options();
  opts.data_dir = tw.data_dir() / "saves #1 ?x=%20&y";
  {
    World world(opts);
    world.service<SettingsStore>().set_int("coins", 9);
  }
  testing_support::ReadOnlyFolder folder(opts.data_dir);
  if (!folder.works()) GTEST_SKIP() << "this machine cannot make a folder read-only";
  World world(opts);
  auto& s = world.service<SettingsStore>();
  EXPECT_EQ(s.get_int("coins"), 9);
  EXPECT_FALSE(s.saving());
}

// A full disk: a flush fails and says so, keeps what it could not write, and the first flush
// after space is back writes it. A file that cannot even be set up on the full disk is read.
TEST(SettingsStore, FullDiskNeverLosesProgressSilently) {
  // The disk is made before the world, so that the world's closing flush still finds it.
  struct Disk {
    testing_support::FailingVfs vfs;
    Disk() { SettingsStore::set_vfs_for_tests(testing_support::FailingVfs::kName); }
    ~Disk() { SettingsStore::set_vfs_for_tests({}); }
    void set_full(bool full) { vfs.set_faults(full ? testing_support::FailingVfs::kWrites : 0u); }
  } disk;
  TestWorld tw;
  save(tw, {{"coins", 42}});
  {
    auto& s = store(tw);
    disk.set_full(true);
    s.set_int("coins", 50);
    s.set_string("unlockedItems", "0,2");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.save_problem(), "Progress cannot be saved: the disk is full");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(tw.log().errors(), 1);
    EXPECT_EQ(s.get_int("coins"), 50);
    disk.set_full(false);
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(s.saving());
  }
  tw.restart();
  EXPECT_EQ(store(tw).get_int("coins"), 50);
  EXPECT_EQ(store(tw).get_string("unlockedItems"), "0,2");

  // A file in the old journal mode must be rewritten to be used; on a full disk it is read only.
  tw.restart();
  auto db = tw.data_dir() / "settings.db";
  std::string bytes = read_bytes(db);
  bytes[18] = bytes[19] = 1;
  write_bytes(db, bytes);
  disk.set_full(true);
  tw.log().clear();
  {
    auto& s = store(tw);
    EXPECT_EQ(s.get_int("coins"), 50);
    EXPECT_EQ(s.save_problem(), "Progress cannot be saved: the disk is full");
    EXPECT_EQ(tw.log().errors(), 1);
    s.set_int("coins", 60);
    EXPECT_FALSE(s.flush());
    disk.set_full(false);
    EXPECT_TRUE(s.flush());
  }
  tw.restart();
  EXPECT_EQ(store(tw).get_int("coins"), 60);
  EXPECT_EQ(store(tw).get_string("unlockedItems"), "0,2");
  EXPECT_FALSE(std::filesystem::exists(tw.data_dir() / "settings.db.corrupt"));

  // Quitting while the disk is still full: the loss is said, not silent.
  tw.log().clear();
  store(tw).set_int("coins", 70);
  disk.set_full(true);
  tw.restart();
  EXPECT_EQ(tw.log().count_containing("the progress of this run was not saved (Progress cannot be saved: the disk is full)"), 1);
  disk.set_full(false);
  EXPECT_EQ(store(tw).get_int("coins"), 60);
}

// A process killed between two flushes keeps what it flushed and loses only what came after.
TEST(SettingsStore, KilledProcessLosesOnlyUnflushedWrites) {
  TestWorld tw;  // the parent does not open the store before the child is gone
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto& s = store(tw);
    s.set_int("level", 3);
    s.set_string("unlockedItems", "0,2");
    s.set_int("doomed", 1);
    bool ok = s.flush();
    s.set_int("level", 4);
    s.remove("doomed");
    s.set_int("late", 9);
    s.remove_all();
    s.set_int("later", 10);
    char byte = ok ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(byte, 'y');

  auto& s = store(tw);
  EXPECT_EQ(s.get_int("level"), 3);
  EXPECT_EQ(s.get_string("unlockedItems"), "0,2");
  EXPECT_EQ(s.get_int("doomed"), 1);
  EXPECT_FALSE(s.has("late"));
  EXPECT_FALSE(s.has("later"));
  EXPECT_EQ(tw.log().errors(), 0);
}

// A delete-all with nothing written after it is made durable by the flush itself: a process
// killed right after that flush (no closing flush) leaves a store that reads every default.
TEST(SettingsStore, FlushedRemoveAllAloneSurvivesAKill) {
  TestWorld tw;  // the parent does not open the store before the child is gone
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto& s = store(tw);
    s.set_int("level", 3);
    s.set_string("unlockedItems", "0,2");
    bool ok = s.flush();
    s.remove_all();
    ok = ok && s.dirty() && s.flush() && !s.dirty();
    char byte = ok ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(byte, 'y');

  auto& s = store(tw);
  EXPECT_FALSE(s.has("level"));
  EXPECT_EQ(s.get_int("level", 1), 1);
  EXPECT_EQ(s.get_string("unlockedItems", "0"), "0");
  EXPECT_EQ(tw.log().errors(), 0);
}

// No usable data folder: reported once, the store works from memory, flush says it failed.
TEST(SettingsStore, UnusableFolderKeepsTheGameRunning) {
  TestWorld tw;
  std::ofstream(tw.data_dir() / "plain-file") << "x";
  WorldOptions opts = tw->options();
  opts.data_dir = tw.data_dir() / "plain-file" / "data";
  World world(opts);
  tw.log().clear();
  auto& s = world.service<SettingsStore>();
  int reported = tw.log().errors();
  EXPECT_GE(reported, 1);
  EXPECT_EQ(tw.log().count_containing("settings.db"), 1);
  s.set_int("coins", 7);
  EXPECT_EQ(s.get_int("coins"), 7);
  EXPECT_FALSE(s.flush());
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(tw.log().errors(), reported);
}
