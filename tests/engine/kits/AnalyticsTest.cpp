/*
 * Sends progression events through Analytics and checks the three places they reach: the list in
 * memory, the log and a file with one JSON object per line. The later tests fill that file to its
 * size bound and check when it is moved aside and what is kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/kits/Analytics.h"
#include "engine/platform/Files.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A missing file gives an empty list. A line that is not valid JSON makes parse throw, which fails
// the calling test.
std::vector<nlohmann::json> file_lines(TestWorld& tw) {
  std::vector<nlohmann::json> out;
  std::istringstream in(tw->service<Files>().read("analytics.jsonl").value_or(""));
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

}  // namespace

TEST(Analytics, ProgressionEventsGoToRecorderLogAndFile) {
  TestWorld tw;
  Analytics::progress(ProgressionStatus::Start, "Started_Mode 2 Started_Character 1");
  Analytics::progress(ProgressionStatus::Fail, "Failed_Mode 3 Failed_Character 4");
  // Goes through the service object instead of the static call, and lands in the same list in call
  // order.
  tw->service<Analytics>().progression_event(ProgressionStatus::Complete, "Completed_Mode 0 Completed_Character 0");

  const auto& ev = tw->service<Analytics>().events();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].status, ProgressionStatus::Start);
  EXPECT_EQ(ev[0].text, "Started_Mode 2 Started_Character 1");
  EXPECT_EQ(ev[1].status, ProgressionStatus::Fail);
  EXPECT_EQ(ev[2].status, ProgressionStatus::Complete);
  EXPECT_EQ(tw.log().count(LogLevel::Info, "Progression Start: Started_Mode 2 Started_Character 1"), 1);
  EXPECT_EQ(tw.log().count_containing("Progression "), 3);

  auto lines = file_lines(tw);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["status"], "Start");
  EXPECT_EQ(lines[0]["text"], "Started_Mode 2 Started_Character 1");
  EXPECT_EQ(lines[1]["status"], "Fail");
  EXPECT_EQ(lines[2]["status"], "Complete");
  EXPECT_EQ(lines[2]["event"], "progression");

  // The file keeps earlier runs; the recorder starts empty in a new run.
  tw.restart();
  EXPECT_TRUE(tw->service<Analytics>().events().empty());
  // The bytes ff and fe never occur in valid UTF-8, and the JSON library throws on such text by
  // default. The quote and the newline must be escaped for the event to stay on one line, giving 3
  // + 1 = 4 lines.
  Analytics::progress(ProgressionStatus::Start, std::string("bad utf-8 \xff\xfe, quote \" and\nnewline"));
  lines = file_lines(tw);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3]["status"], "Start");
  EXPECT_EQ(tw.log().errors(), 0);
}

// The file is bounded: a line that would take it past 1 MiB first moves it to
// "analytics.jsonl.1", which keeps only the newest older file.
TEST(Analytics, FileIsRotatedAtOneMebibyte) {
  constexpr std::size_t kMiB = 1024 * 1024;
  struct Case {
    const char* what;
    std::size_t size_before;
    bool rotated;
  };
  // The event text alone has 34 characters, so it fits into 4096 free bytes but not into 10.
  const Case cases[] = {
      {"room left for the line", kMiB - 4096, false},
      {"the line would pass the bound", kMiB - 10, true},
      {"already at the bound", kMiB, true},
      {"past the bound (an older build)", 3 * kMiB, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    Files& files = tw->service<Files>();
    // This filler is not JSON, so the file can be parsed only in the cases where it has started
    // afresh.
    const std::string before(c.size_before, 'x');
    // Put there to show whether a rotation replaces the older file and whether a plain append
    // leaves it alone.
    ASSERT_TRUE(files.write("analytics.jsonl.1", "an older file"));
    ASSERT_TRUE(files.write("analytics.jsonl", before));

    Analytics::progress(ProgressionStatus::Start, "Started_Mode 1 Started_Character 0");
    std::string now = files.read("analytics.jsonl").value_or("");
    if (c.rotated) {
      // Compared inside EXPECT_TRUE so that a failure does not print megabytes of filler.
      EXPECT_TRUE(files.read("analytics.jsonl.1") == before);
      EXPECT_EQ(file_lines(tw).size(), 1u);
    } else {
      EXPECT_EQ(files.read("analytics.jsonl.1"), "an older file");
      EXPECT_EQ(now.substr(0, before.size()), before);
      EXPECT_LE(now.size(), kMiB);
    }
    EXPECT_FALSE(files.exists("analytics.jsonl.2"));
    EXPECT_EQ(tw.log().errors(), 0);
  }
}

// Many plays: the two files never hold more than twice the bound, and the newest events are kept.
TEST(Analytics, ManyPlaysStayBounded) {
  constexpr std::size_t kMiB = 1024 * 1024;
  TestWorld tw;
  Files& files = tw->service<Files>();
  // 4000 events of more than 700 bytes come to over 2.8 million bytes, more than two full files of
  // 1,048,576, so the file has to rotate at least twice.
  const std::string filler(700, 'p');
  for (int i = 0; i < 4000; ++i) Analytics::progress(ProgressionStatus::Complete, filler + std::to_string(i));
  // A missing file counts as size 0 and would pass the upper bounds; the lower bound below rules
  // that out for the older file.
  auto size = [&](const char* name) { return files.read(name).value_or("").size(); };
  EXPECT_LE(size("analytics.jsonl"), kMiB);
  EXPECT_LE(size("analytics.jsonl.1"), kMiB);
  // A file is moved only when the next line does not fit, so it should be nearly full by then.
  EXPECT_GT(size("analytics.jsonl.1"), kMiB / 2);
  auto lines = file_lines(tw);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["text"], filler + "3999");
  EXPECT_FALSE(files.exists("analytics.jsonl.2"));
}
