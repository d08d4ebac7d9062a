#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogSink.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A clock that moves only when told.
struct FakeClock {
  double now = 100.0;
  LogSink::Clock fn() {
    return [this] { return now; };
  }
};

std::vector<std::string> file_lines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace

// What an output writes for a sequence of lines, each logged at a time on the fake clock.
TEST(LogSink, FoldsRepeatsWithinASecond) {
  struct Line {
    double at;
    LogLevel level;
    const char* text;
  };
  struct Case {
    const char* what;
    std::vector<Line> in;
    std::vector<std::string> out;  // after a final flush; "E:" marks error lines
  };
  const LogLevel I = LogLevel::Info, E = LogLevel::Error;
  const Case cases[] = {
      {"different lines are all written", {{0, I, "a"}, {0, I, "b"}, {0, I, "c"}}, {"a", "b", "c"}},
      {"repeats end at another line",
       {{0, E, "bad"}, {0.1, E, "bad"}, {0.2, E, "bad"}, {0.3, I, "next"}},
       {"E:bad", "E:(repeated 2 times)", "next"}},
      {"repeats end at the flush", {{0, I, "x"}, {0.5, I, "x"}}, {"x", "(repeated 1 times)"}},
      {"the same text at another level is another line", {{0, I, "x"}, {0, E, "x"}}, {"x", "E:x"}},
      {"a line again after the window is written again",
       {{0, I, "x"}, {0.99, I, "x"}, {1.0, I, "x"}, {1.5, I, "x"}},
       {"x", "(repeated 1 times)", "x", "(repeated 1 times)"}},
      {"the window counts from the last written copy",
       {{0, I, "x"}, {0.6, I, "x"}, {1.2, I, "x"}, {1.8, I, "x"}},
       {"x", "(repeated 1 times)", "x", "(repeated 1 times)"}},
      {"lines that alternate are no repeats", {{0, I, "a"}, {0, I, "b"}, {0, I, "a"}}, {"a", "b", "a"}},
      {"a line once is written once", {{0, I, "only"}}, {"only"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    std::vector<std::string> written;
    {
      LogSink sink([&](LogLevel level, std::string_view text) {
        written.push_back((level == LogLevel::Error ? "E:" : "") + std::string(text));
      }, clock.fn());
      for (const Line& l : c.in) {
        clock.now = 100.0 + l.at;
        sink.write(l.level, l.text);
      }
    }  // ends with a flush
    EXPECT_EQ(written, c.out);
  }
}

// A descriptor with thousands of bad entries logs the same line thousands of times: the file
// and the console get it once with the count, while the log's record keeps every line.
TEST(LogSink, FloodReachesTheRecordWholeAndTheOutputsFolded) {
  TestWorld tw;
  FakeClock clock;
  auto path = tw.data_dir() / "game.log";
  ASSERT_TRUE(log_open_file(path, clock.fn()));
  log_set_console_clock(clock.fn());
  log_set_console(true);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 20000; ++i) {
    clock.now += 0.00001;
    log_error("MoreAppsPage: Failded to load image");
  }
  log_warning("MoreAppsPage: Descriptor downloaded");
  clock.now += 5;
  log_error("MoreAppsPage: Failded to load image");
  log_flush();
  const std::string console = testing::internal::GetCapturedStderr();
  log_set_console(std::getenv("HE_TEST_LOG") != nullptr);  // as the test world leaves it
  log_close_file();
  log_set_console_clock({});

  EXPECT_EQ(tw.log().count("MoreAppsPage: Failded to load image"), 20001);
  EXPECT_EQ(tw.log().entries().size(), 20002u);  // nothing folded, nothing added
  EXPECT_EQ(tw.log().count_containing("repeated"), 0);
  const std::string folded =
      "MoreAppsPage: Failded to load image\n(repeated 19999 times)\nMoreAppsPage: Descriptor downloaded\n"
      "MoreAppsPage: Failded to load image\n";
  EXPECT_EQ(console, folded);
  std::string file;
  for (const std::string& line : file_lines(path)) file += line + "\n";
  EXPECT_EQ(file, folded);
}

TEST(LogSink, UnopenableFileIsReportedAndChangesNothing) {
  TestWorld tw;
  EXPECT_FALSE(log_open_file(tw.data_dir() / "no-such-folder" / "game.log"));
  EXPECT_EQ(tw.log().errors(), 1);
  log_info("still logged");
  EXPECT_TRUE(tw.log().contains("still logged"));
}
