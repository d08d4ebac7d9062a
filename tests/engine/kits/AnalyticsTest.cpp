/*
 * Checks that one progression event ends up in three places: the recorder's list, the log and a
 * JSON lines file. The static call and the service's own method feed the same recorder. A restart
 * then shows which of these outlives a run.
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

// A missing file gives an empty list. Each line is parsed alone, so a record broken over two lines
// throws and fails the test.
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
  // The bytes ff and fe are never valid UTF-8, and a raw newline would split the record. Three old
  // lines plus exactly one new one show that both were handled.
  Analytics::progress(ProgressionStatus::Start, std::string("bad utf-8 \xff\xfe, quote \" and\nnewline"));
  lines = file_lines(tw);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3]["status"], "Start");
  EXPECT_EQ(tw.log().errors(), 0);
}
