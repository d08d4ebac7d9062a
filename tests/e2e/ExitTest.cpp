// The game program's ways out: a stop signal in the middle of a play ends it the normal way
// (progress saved, the log says why), and a fatal signal leaves a crash report with the last log
// lines, which the next start names once.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/ExitGuard.h"
#include "engine/platform/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

using testing_support::read_bytes;

// house-escape running headless in the house on a data folder, its stdout and stderr on a pipe.
class RunningGame {
 public:
  explicit RunningGame(const std::filesystem::path& data_dir) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      std::string dir = data_dir.string();
      const char* argv[] = {HE_GAME_BINARY, "--headless", "--scene", "GamePlay", "--data-dir", dir.c_str(), nullptr};
      execv(HE_GAME_BINARY, const_cast<char* const*>(argv));
      _exit(98);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~RunningGame() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      wait();
    }
    if (out_ >= 0) close(out_);
  }

  // Reads the output until a line holding `fragment` has come (true), or the game ended or
  // went quiet for a long while (false). The bound only keeps a broken game from hanging the
  // test; the line comes within the first seconds.
  bool wait_for(const std::string& fragment) {
    while (output.find(fragment) == std::string::npos) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 120000) <= 0) return false;
      if (!read_some()) return false;
    }
    return true;
  }
  // Sends `sig`, reads the rest of the output and returns the exit code (128 + N for a signal).
  int stop_with(int sig) {
    kill(pid_, sig);
    while (read_some()) {
    }
    return wait();
  }

  std::string output;

 private:
  bool read_some() {
    char buf[4096];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    output.append(buf, static_cast<size_t>(n));
    return true;
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  pid_t pid_ = -1;
  int out_ = -1;
};


// The line the game logs once the house is built and the first day runs.
constexpr const char* kInPlay = "Current Day Num=";

}  // namespace

class StopSignal : public testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsThePlayTheNormalWayAndKeepsTheSavedProgress) {
  TestWorld tw;
  const auto dir = tw.data_dir();
  {
    auto& s = tw->service<engine::SettingsStore>();
    s.set_int("coins", 113);
    ASSERT_TRUE(s.flush());
  }
  tw.restart();

  RunningGame game(dir);
  // The log reaches the pipe line by line: the game is seen in play before it ends.
  ASSERT_TRUE(game.wait_for(kInPlay)) << game.output;
  const int sig = GetParam();
  EXPECT_EQ(game.stop_with(sig), 0) << game.output;
  EXPECT_NE(game.output.find("Stopping on " + engine::ExitGuard::signal_name(sig) + ": saving progress"),
            std::string::npos)
      << game.output;
  // Closed the normal way: the store's write-ahead log went back into the file.
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.db-wal"));
  EXPECT_FALSE(std::filesystem::exists(dir / engine::ExitGuard::kReportName));
  tw.restart();
  EXPECT_EQ(tw->service<engine::SettingsStore>().get_int("coins", 0), 113);
}

INSTANTIATE_TEST_SUITE_P(Exit, StopSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return engine::ExitGuard::signal_name(info.param);
                         });

TEST(CrashReport, AFatalSignalLeavesAReportThatTheNextStartNames) {
  TestWorld tw;
  const auto dir = tw.data_dir();
  tw.restart();
  {
    RunningGame game(dir);
    ASSERT_TRUE(game.wait_for(kInPlay)) << game.output;
    EXPECT_EQ(game.stop_with(SIGSEGV), 128 + SIGSEGV) << game.output;
  }
  const std::string report = read_bytes(dir / engine::ExitGuard::kReportName);
  EXPECT_NE(report.find("signal: SIGSEGV"), std::string::npos) << report;
  EXPECT_NE(report.find("version: "), std::string::npos) << report;
  EXPECT_NE(report.find("Data folder: " + dir.string()), std::string::npos) << report;  // the log's tail
  EXPECT_NE(report.find(kInPlay), std::string::npos) << report;

  RunningGame next(dir);
  const auto kept = dir / engine::ExitGuard::kLastReportName;
  ASSERT_TRUE(next.wait_for(kInPlay)) << next.output;
  EXPECT_NE(next.output.find("The game stopped on a crash last time; its report is " + kept.string()),
            std::string::npos)
      << next.output;
  EXPECT_EQ(next.stop_with(SIGTERM), 0);
  EXPECT_EQ(read_bytes(kept), report);
  EXPECT_FALSE(std::filesystem::exists(dir / engine::ExitGuard::kReportName));
}
