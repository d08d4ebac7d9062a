#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

// One output of the log (the console, a file) that folds repeats, so that a fault hit in a loop
// cannot flood it: a line equal to the one before (same level and text) that comes less than
// kRepeatWindow seconds after that line was last written is left out, and when the run of
// repeats ends (another line comes, the window has passed, or flush()) one line
// "(repeated N times)" at the same level tells how many were left out. A run that lasts longer
// writes the line again once per window. The log's record that captures read is not a sink: it
// keeps every line.
class LogSink {
 public:
  using Clock = std::function<double()>;  // seconds from any origin, never decreasing
  using Writer = std::function<void(LogLevel, std::string_view)>;  // writes one whole line

  static constexpr double kRepeatWindow = 1.0;  // seconds

  // An empty clock reads the steady clock.
  explicit LogSink(Writer writer, Clock clock = {});
  ~LogSink();  // flushes
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

  void write(LogLevel level, std::string_view text);
  // Writes the count of repeats left out so far, if any.
  void flush();

  static std::string repeated_line(int times);

 private:
  Writer writer_;
  Clock clock_;
  bool has_last_ = false;
  LogLevel last_level_ = LogLevel::Info;
  std::string last_text_;
  double last_written_ = 0.0;  // when last_text_ was last written
  int repeats_ = 0;            // left out since then
};

}  // namespace engine
