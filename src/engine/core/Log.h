#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain log lines, written as given (no prefixes). Info goes to stdout, warnings and errors to stderr.
// Every line reaches the captures below. The outputs (the console and the log file, if one is
// open) fold repeats: a line logged again within a second is written once, then
// "(repeated N times)" (see LogSink).
void log_info(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);
void log_line(LogLevel level, std::string_view text);
// Silences console output (the lines still reach captures). Used by tests and benchmarks.
void log_set_console(bool enabled);
// The clock by which the console folds repeats, in seconds (empty: the steady clock). For tests.
void log_set_console_clock(std::function<double()> clock);
// Also writes every line to the file at `path` (appended; warnings and errors are flushed at
// once), folding repeats by `clock` (empty: the steady clock). Replaces a file opened before.
// False, with an error logged, when the file cannot be opened.
bool log_open_file(const std::filesystem::path& path, std::function<double()> clock = {});
void log_close_file();
// Writes out the repeat counts that the outputs hold back (done at exit too).
void log_flush();

struct LogEntry {
  LogLevel level;
  std::string text;
};

// Collects every line logged while it lives. Captures nest; each sees all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  std::vector<std::string> lines() const;
  // Number of lines equal to `text` (any level, or only `level`).
  int count(std::string_view text) const;
  int count(LogLevel level, std::string_view text) const;
  bool contains(std::string_view text) const { return count(text) > 0; }
  // Number of lines containing `fragment`.
  int count_containing(std::string_view fragment) const;
  int errors() const;
  void clear() { entries_.clear(); }

 private:
  friend void log_line(LogLevel, std::string_view);
  std::vector<LogEntry> entries_;
};

}  // namespace engine
