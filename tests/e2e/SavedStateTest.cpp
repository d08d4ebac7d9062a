// The game program against data folders that a player's machine can hand it: damaged, read-only,
// or a plain file in the folder's place. Each time it starts, says once what happened, runs, and
// keeps or rescues the data.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestWorld.h"

using testing_support::ReadOnlyFolder;
using testing_support::TestWorld;

namespace {

using testing_support::read_bytes;

// The exit code starts at -1 so that a run that never took place cannot pass for a clean exit.
struct GameRun {
  int exit_code = -1;
  std::string output;  // stdout and stderr, as the player sees them
  // Counts lines, not occurrences: a line that holds the fragment twice adds one. A last line
  // without a newline counts too, because its end is then taken as the end of the output.
  int lines_containing(const std::string& fragment) const {
    int n = 0;
    size_t at = 0;
    while (at < output.size()) {
      size_t end = output.find('\n', at);
      if (end == std::string::npos) end = output.size();
      if (output.substr(at, end - at).find(fragment) != std::string::npos) ++n;
      at = end + 1;
    }
    return n;
  }
};

// Runs house-escape headless for a few frames on `data_dir`.
GameRun run_game(const std::filesystem::path& data_dir, bool read_only_rights = false) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  if (child == 0) {
    // Both streams go into one pipe, so `output` holds them in the order they were written.
    dup2(pipe_fds[1], 1);
    dup2(pipe_fds[1], 2);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    // Dropped in the child, between fork and exec, so the test process keeps its own rights. Exit
    // code 99 means the drop failed; 98, below, means execv returned, which it does only on
    // failure.
    if (read_only_rights && !ReadOnlyFolder::drop_override_for_exec()) _exit(99);
    std::string dir = data_dir.string();
    const char* argv[] = {HE_GAME_BINARY, "--headless", "--frames", "20", "--max-fps", "0", "--data-dir", dir.c_str(), nullptr};
    execv(HE_GAME_BINARY, const_cast<char* const*>(argv));
    _exit(98);
  }
  // The parent must close its copy of the write end: while it stays open, read() never reports the
  // end of the output and the loop below hangs.
  close(pipe_fds[1]);
  GameRun run;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) run.output.append(buf, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained. A child that filled the pipe would block in its write
  // and never exit if this came first.
  waitpid(child, &status, 0);
  // Death by a signal becomes 128 plus its number, as in a shell: signal 11 gives 139.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}


// A save of the game's own kind in the test world's folder, closed.
void make_save(TestWorld& tw) {
  auto& s = tw->service<engine::SettingsStore>();
  s.set_int("coins", 42);
  s.set_int("levelUnlock", 3);
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(s.flush());
  tw.restart();
}

}  // namespace

TEST(GameSavedState, DamagedSaveIsRescuedOnceAndTheGameSavesAgain) {
  TestWorld tw;
  const std::string damaged = "not a save at all " + std::string(3000, '#');
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // game starts.
  std::ofstream(tw.data_dir() / "settings.db", std::ios::binary) << damaged;

  GameRun first = run_game(tw.data_dir());
  EXPECT_EQ(first.exit_code, 0) << first.output;
  EXPECT_EQ(first.lines_containing("Data folder: " + tw.data_dir().string()), 1) << first.output;
  EXPECT_EQ(first.lines_containing("is damaged"), 1) << first.output;
  EXPECT_TRUE(read_bytes(tw.data_dir() / "settings.db.corrupt") == damaged);

  GameRun second = run_game(tw.data_dir());
  EXPECT_EQ(second.exit_code, 0) << second.output;
  EXPECT_EQ(second.lines_containing("Settings store"), 0) << second.output;  // the new file is sound
  EXPECT_FALSE(std::filesystem::exists(tw.data_dir() / "settings.db.corrupt.1"));
}

TEST(GameSavedState, ReadOnlyFolderKeepsTheSaveUntouched) {
  TestWorld tw;
  make_save(tw);
  const auto db = tw.data_dir() / "settings.db";
  const std::string before = read_bytes(db);
  GameRun run;
  {
    // The guard lives only for this block; the checks after it read the save again and open the
    // store.
    ReadOnlyFolder folder(tw.data_dir());
    if (!folder.works()) GTEST_SKIP() << "this machine cannot make a folder read-only";
    run = run_game(tw.data_dir(), true);
  }
  // Checked first: with 99 the game never started, and the checks below would say nothing about
  // it.
  ASSERT_NE(run.exit_code, 99) << "cannot drop the rights that write into read-only folders";
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.lines_containing("cannot be written (the data folder is read-only"), 1) << run.output;
  EXPECT_EQ(run.lines_containing("Settings store"), 1) << run.output;
  EXPECT_TRUE(read_bytes(db) == before);
  EXPECT_FALSE(std::filesystem::exists(tw.data_dir() / "settings.db.corrupt"));
  EXPECT_EQ(tw->service<engine::SettingsStore>().get_int("coins"), 42);
}

TEST(GameSavedState, FileInThePlaceOfTheFolderIsLeftAlone) {
  TestWorld tw;
  const auto file = tw.data_dir() / "not-a-folder";
  std::ofstream(file) << "someone's notes";
  GameRun run = run_game(file);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.lines_containing("cannot be opened (the data folder cannot be made"), 1) << run.output;
  EXPECT_EQ(run.lines_containing("Settings store"), 1) << run.output;
  EXPECT_EQ(read_bytes(file), "someone's notes");
}
