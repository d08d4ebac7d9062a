/*
 * Folds repeats of the last written line into a count, which goes out before the next written
 * line, on flush or on destruction.
 */
#include "engine/core/LogSink.h"

#include <chrono>
#include <utility>

namespace engine {

namespace {
double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

LogSink::LogSink(Writer writer, Clock clock) : writer_(std::move(writer)), clock_(std::move(clock)) {
  if (!clock_) clock_ = steady_seconds;
}

LogSink::~LogSink() { flush(); }

std::string LogSink::repeated_line(int times) { return "(repeated " + std::to_string(times) + " times)"; }

void LogSink::flush() {
  if (repeats_ == 0) return;
  int n = std::exchange(repeats_, 0);
  writer_(last_level_, repeated_line(n));
}

void LogSink::write(LogLevel level, std::string_view text) {
  const double now = clock_();
  // The window runs from the last written line, not the last repeat: with one second, lines at 0,
  // 0.4, 0.8 and 1.2 give the line, "(repeated 2 times)" and the line again.
  if (has_last_ && level == last_level_ && text == last_text_ && now - last_written_ < kRepeatWindow) {
    ++repeats_;
    return;
  }
  flush();
  writer_(level, text);
  has_last_ = true;
  last_level_ = level;
  last_text_.assign(text);
  last_written_ = now;
}

}  // namespace engine
