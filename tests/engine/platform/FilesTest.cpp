/*
 * Checks the Files service against the real data folder of a TestWorld: which names it accepts,
 * how whole-file reads, writes, appends and removals behave, and what a failed write leaves
 * behind. The tests compare the service's answers with a direct listing of the folder, so stray
 * files show up as well. The log's error count separates refusals and failures from ordinary
 * answers such as a missing file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Sorted because directory_iterator gives entries in no fixed order, while the tests compare whole
// lists.
std::vector<std::string> listing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(Files, RefusesAnythingButAPlainFileName) {
  TestWorld tw;
  auto& files = tw->service<Files>();
  // The explicit length 3 keeps the null inside "a\0b"; without it the string would end at "a".
  // The last name has 256 characters, one more than the 255 bytes common file systems allow.
  const std::string bad[] = {"", ".", "..", "/etc/passwd", "../escape.json", "sub/x.json",
                             "a\\b", std::string("a\0b", 3), std::string(256, 'n')};
  for (const std::string& name : bad) {
    SCOPED_TRACE(name);
    tw.log().clear();
    EXPECT_FALSE(files.write(name, "x"));
    EXPECT_FALSE(files.append(name, "x"));
    EXPECT_FALSE(files.read(name).has_value());
    EXPECT_FALSE(files.exists(name));
    EXPECT_FALSE(files.remove(name));
    // The log was cleared for this name, so the five errors are one for each call above, exists()
    // included.
    EXPECT_EQ(tw.log().errors(), 5);
  }
  EXPECT_FALSE(std::filesystem::exists(tw.data_dir().parent_path() / "escape.json"));
  EXPECT_TRUE(listing(tw.data_dir()).empty());
}

TEST(Files, WholeFileReadWriteExistsRemove) {
  TestWorld tw;
  auto& files = tw->service<Files>();
  EXPECT_EQ(files.directory(), tw.data_dir());
  // The 15 bytes are 7 of JSON, a null, 0xff, 5 of " tail" and the literal's own closing null, so
  // a read or write that stopped at a null would be noticed.
  const std::string bytes("{\"a\":1}\0\xff tail", 15);

  EXPECT_FALSE(files.exists("Corvane_MoreApps.json"));
  EXPECT_FALSE(files.read("Corvane_MoreApps.json").has_value());
  ASSERT_TRUE(files.write("Corvane_MoreApps.json", bytes));
  EXPECT_TRUE(files.exists("Corvane_MoreApps.json"));
  EXPECT_EQ(files.read("Corvane_MoreApps.json"), bytes);
  ASSERT_TRUE(files.write("Corvane_MoreApps.json", "short"));  // replaces, never appends
  EXPECT_EQ(files.read("Corvane_MoreApps.json"), "short");
  ASSERT_TRUE(files.write("empty", ""));
  // An empty file reads as a present, empty string, unlike the missing file above, which gives no
  // value.
  EXPECT_EQ(files.read("empty"), "");
  ASSERT_TRUE(files.append("log.jsonl", "1\n"));
  ASSERT_TRUE(files.append("log.jsonl", "2\n"));
  EXPECT_EQ(files.read("log.jsonl"), "1\n2\n");
  // No temporary files are left behind.
  EXPECT_EQ(listing(tw.data_dir()), (std::vector<std::string>{"Corvane_MoreApps.json", "empty", "log.jsonl"}));

  EXPECT_TRUE(files.remove("Corvane_MoreApps.json"));
  EXPECT_FALSE(files.exists("Corvane_MoreApps.json"));
  EXPECT_TRUE(files.remove("Corvane_MoreApps.json"));  // already gone is still gone
  // Asking for, reading or removing a file that is not there logs no error.
  EXPECT_EQ(tw.log().errors(), 0);
}

// A write that cannot complete leaves what was there and no temporary file.
TEST(Files, FailedWriteLeavesNoTrace) {
  TestWorld tw;
  auto& files = tw->service<Files>();
  std::filesystem::create_directory(tw.data_dir() / "icon0.png");  // a folder where the file should go
  EXPECT_FALSE(files.write("icon0.png", "bytes"));
  EXPECT_EQ(tw.log().errors(), 1);
  // A folder of that name does not count as an existing file.
  EXPECT_FALSE(files.exists("icon0.png"));
  EXPECT_EQ(listing(tw.data_dir()), (std::vector<std::string>{"icon0.png"}));
  EXPECT_TRUE(std::filesystem::is_directory(tw.data_dir() / "icon0.png"));
}
