#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/SettingsStore.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

SettingsStore& store(TestWorld& tw) { return tw->service<SettingsStore>(); }

std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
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
    EXPECT_EQ(read_bytes(tw.data_dir() / "settings.db.corrupt"), bytes);

    s.set_int("coins", 5);
    EXPECT_TRUE(s.flush());
    tw.restart();
    EXPECT_EQ(store(tw).get_int("coins"), 5);
    EXPECT_EQ(tw.log().errors(), 1);  // the new file is sound: nothing more reported
  }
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
