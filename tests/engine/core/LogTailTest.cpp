// The log's tail for crash reports: the last lines, oldest first, cut to the slot size, and
// written out through a plain file descriptor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogTail.h"

namespace log_tail = engine::log_tail;

TEST(LogTail, KeepsTheLastLinesOldestFirstAndCutsLongOnes) {
  engine::log_set_console(false);
  for (int i = 0; i < log_tail::kLines + 30; ++i) engine::log_info("line " + std::to_string(i));
  const std::string long_line(1000, 'x');
  engine::log_error(long_line);
  engine::log_set_console(true);

  auto lines = log_tail::lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(log_tail::kLines));
  EXPECT_EQ(lines.front(), "line 31");  // 231 lines went in, the first 31 are gone
  EXPECT_EQ(lines[lines.size() - 2], "line " + std::to_string(log_tail::kLines + 29));
  EXPECT_EQ(lines.back(), std::string(log_tail::kLineBytes - 1, 'x'));
}

TEST(LogTail, WritesItsLinesToAFileDescriptor) {
  engine::log_set_console(false);
  engine::log_info("before the fault");
  engine::log_warning("the last words");
  engine::log_set_console(true);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  log_tail::write_to(fds[1]);
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  {
    ASSERT_GE(out.size(), 2u);
    EXPECT_TRUE(out.ends_with("before the fault\nthe last words\n")) << out.substr(out.size() - 60);
  }
}
