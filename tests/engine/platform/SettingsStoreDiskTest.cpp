// The settings store on a disk that fails on demand (a SQLite file-system layer in between): the
// saved values must still be read, this run's progress kept, and only this run's changes written
// once the disk takes writes again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <sqlite3.h>

#include "engine/platform/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/FailingVfs.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::FailingVfs;
using testing_support::TestWorld;

namespace {

using testing_support::read_bytes;
using testing_support::write_bytes;

SettingsStore& store(TestWorld& tw) { return tw->service<SettingsStore>(); }



// Puts every store opened while it lives on the failing disk. Made before the test world, so
// that the world's closing flush still finds the disk.
struct FailingDisk {
  FailingVfs vfs;
  FailingDisk() { SettingsStore::set_vfs_for_tests(FailingVfs::kName); }
  ~FailingDisk() { SettingsStore::set_vfs_for_tests({}); }
};

// Runs SQL on the store's file as another program would (SQLite's own disk, no faults).
void run_sql(const std::filesystem::path& db, const char* sql, bool keep_log = false) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  if (keep_log) sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
  sqlite3_close(h);
}

// How the saved file is found when the run starts.
enum class Journal {
  kWal,         // write-ahead log mode, as the store leaves it; the log was folded in at the last close
  kWalWithLog,  // the same, but the newest save still sits in the "-wal" file (the last run was killed)
  kDelete,      // the older rollback-journal mode, which the store switches to the log at open
};

const char* journal_name(Journal j) {
  switch (j) {
    case Journal::kWal: return "write-ahead log";
    case Journal::kWalWithLog: return "write-ahead log holding the last save";
    case Journal::kDelete: return "rollback journal";
  }
  return "?";
}

}  // namespace

// The saved state of the last run: 3 coins, level 2, characters 0 and 2, a score of 7. The disk
// is full when the game starts; the player earns 110 coins and character 3; space comes back.
TEST(SettingsStoreDisk, FullDiskAtStartReadsTheSaveAndWritesOnlyThisRunsChanges) {
  using F = FailingVfs;
  struct Case {
    Journal journal;
    unsigned faults;
  };
  const Case cases[] = {
      {Journal::kWal, F::kWrites},
      {Journal::kWal, F::kSharedMemory},
      {Journal::kWal, F::kJournals},
      {Journal::kWal, F::kWrites | F::kSharedMemory},
      {Journal::kWal, F::kWrites | F::kSharedMemory | F::kJournals},
      {Journal::kWalWithLog, F::kWrites},
      {Journal::kWalWithLog, F::kSharedMemory},
      {Journal::kWalWithLog, F::kWrites | F::kSharedMemory},
      {Journal::kDelete, F::kWrites},
      {Journal::kDelete, F::kSharedMemory},
      {Journal::kDelete, F::kJournals},
      {Journal::kDelete, F::kWrites | F::kSharedMemory | F::kJournals},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(journal_name(c.journal)) + ", failing " + FailingVfs::describe(c.faults));
    FailingDisk disk;
    TestWorld tw;
    const auto db = tw.data_dir() / "settings.db";
    {
      auto& s = store(tw);
      s.set_int("coins", c.journal == Journal::kWalWithLog ? 1 : 3);
      s.set_int("level", 2);
      s.set_string("unlockedItems", "0,2");
      s.set_int("score", 7);
      ASSERT_TRUE(s.flush());
    }
    tw.restart();
    ASSERT_FALSE(std::filesystem::exists(db.string() + "-wal"));
    if (c.journal == Journal::kWalWithLog) {
      run_sql(db, "UPDATE settings SET value = 3 WHERE key = 'coins'", /*keep_log=*/true);
      ASSERT_GT(std::filesystem::file_size(db.string() + "-wal"), 0u);
    } else if (c.journal == Journal::kDelete) {
      std::string bytes = read_bytes(db);
      bytes[18] = bytes[19] = 1;
      write_bytes(db, bytes);
    }
    tw.log().clear();

    disk.vfs.set_faults(c.faults);
    const int failures_before = disk.vfs.failures();
    auto& s = store(tw);
    EXPECT_EQ(s.get_int("coins"), 3);
    EXPECT_EQ(s.get_int("level"), 2);
    EXPECT_EQ(s.get_string("unlockedItems"), "0,2");
    EXPECT_EQ(s.get_int("score"), 7);
    EXPECT_LE(tw.log().errors(), 1);
    EXPECT_FALSE(std::filesystem::exists(db.string() + ".corrupt"));  // a full disk is no damage

    // The game's save rewrites what it read along with what changed. (A file already in the
    // log's mode may open without writing anything: then this flush is where the disk refuses.)
    s.set_int("coins", s.get_int("coins") + 110);
    s.set_int("level", s.get_int("level"));
    s.set_string("unlockedItems", s.get_string("unlockedItems") + ",3");
    EXPECT_FALSE(s.flush());
    EXPECT_GT(disk.vfs.failures(), failures_before);  // the fault was really met
    EXPECT_EQ(s.save_problem(), "Progress cannot be saved: the disk is full");
    EXPECT_EQ(tw.log().errors(), 1);
    EXPECT_EQ(s.get_int("coins"), 113);

    disk.vfs.set_faults(F::kNone);
    // Meanwhile another program changed a key that this run never set: the run must not write
    // back the value it read.
    run_sql(db, "UPDATE settings SET value = 9 WHERE key = 'score'");
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(s.saving());
    tw.restart();
    auto& again = store(tw);
    EXPECT_EQ(again.get_int("coins"), 113);
    EXPECT_EQ(again.get_int("level"), 2);
    EXPECT_EQ(again.get_string("unlockedItems"), "0,2,3");
    EXPECT_EQ(again.get_int("score"), 9);
    EXPECT_TRUE(again.saving());
    EXPECT_EQ(tw.log().errors(), 1);
  }
}

// Saving is off (the disk was full at start) and, before space comes back, the file is damaged.
// The flush that finds the damage makes a new file: it must hold every value the run shows, not
// only those changed since, or the saved values read at start are lost with the old file.
TEST(SettingsStoreDisk, FileDamagedWhileSavingWasOffIsRefilledFromMemory) {
  using F = FailingVfs;
  struct Case {
    Journal journal;
    unsigned faults;
    const char* damage;
  };
  const Case cases[] = {
      {Journal::kDelete, F::kWrites, "garbage"},
      {Journal::kWal, F::kSharedMemory, "garbage"},
      {Journal::kWal, F::kWrites | F::kSharedMemory, "half the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(journal_name(c.journal)) + ", failing " + FailingVfs::describe(c.faults) + ", " + c.damage);
    FailingDisk disk;
    TestWorld tw;
    const auto db = tw.data_dir() / "settings.db";
    {
      auto& s = store(tw);
      for (int i = 0; i < 40; ++i) s.set_string("filler" + std::to_string(i), std::string(300, 'f'));
      s.set_int("coins", 3);
      s.set_int("level", 2);
      s.set_string("unlockedItems", "0,2");
      ASSERT_TRUE(s.flush());
    }
    tw.restart();
    if (c.journal == Journal::kDelete) {
      std::string bytes = read_bytes(db);
      bytes[18] = bytes[19] = 1;
      write_bytes(db, bytes);
    }
    disk.vfs.set_faults(c.faults);
    auto& s = store(tw);
    ASSERT_FALSE(s.saving());
    ASSERT_EQ(s.get_int("coins"), 3);
    s.set_int("coins", 113);
    EXPECT_FALSE(s.flush());

    std::string bytes = read_bytes(db);
    if (std::string(c.damage) == "garbage")
      bytes = "not a database any more" + std::string(4000, '\x7f');
    else
      bytes.resize(bytes.size() / 2);
    write_bytes(db, bytes);
    disk.vfs.set_faults(F::kNone);
    s.set_int("rateUs", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(s.saving());
    EXPECT_TRUE(read_bytes(db.string() + ".corrupt") == bytes);

    tw.restart();
    auto& again = store(tw);
    EXPECT_EQ(again.get_int("coins"), 113);
    EXPECT_EQ(again.get_int("rateUs"), 1);
    EXPECT_EQ(again.get_int("level"), 2);
    EXPECT_EQ(again.get_string("unlockedItems"), "0,2");
    EXPECT_EQ(again.get_string("filler39"), std::string(300, 'f'));
    EXPECT_TRUE(again.saving());
  }
}

// Another program holds the saved file's write lock when the game starts: the saved values are
// read, progress waits, and it is written once the lock is let go.
TEST(SettingsStoreDisk, FileLockedByAnotherProgramIsReadAndSavedLater) {
  TestWorld tw;
  const auto db = tw.data_dir() / "settings.db";
  {
    auto& s = store(tw);
    s.set_int("coins", 3);
    s.set_int("level", 2);
    ASSERT_TRUE(s.flush());
  }
  tw.restart();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  auto& s = store(tw);
  EXPECT_EQ(s.get_int("coins"), 3);
  EXPECT_EQ(s.get_int("level"), 2);
  EXPECT_EQ(s.save_problem(), "Progress cannot be saved: another program holds the saved state");
  s.set_int("coins", 113);
  EXPECT_FALSE(s.flush());

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(s.flush());
  tw.restart();
  EXPECT_EQ(store(tw).get_int("coins"), 113);
  EXPECT_EQ(store(tw).get_int("level"), 2);
  EXPECT_EQ(tw.log().errors(), 1);
}
