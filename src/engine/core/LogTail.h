#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::log_tail {

// The last lines logged, kept in a fixed buffer, so that a crash handler can write them out
// without allocating or locking. Every line that reaches log_line() is kept (cut to
// kLineBytes - 1 bytes); the oldest goes when a line comes past kLines.
inline constexpr int kLines = 200;
inline constexpr int kLineBytes = 256;

void record(std::string_view text);
// The kept lines, oldest first (tests).
std::vector<std::string> lines();
// Writes the kept lines, oldest first, one per line, to the file descriptor with write(2)
// only: safe to call from a signal handler.
void write_to(int fd);

}  // namespace engine::log_tail
