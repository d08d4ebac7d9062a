/*
 * Passes each line to the log tail, then to the console and the log file, then to the live
 * captures. The two outputs go through sinks that fold repeats, while the tail and the captures
 * get every line as given. The sinks and the file sit in one shared object, and replacing or
 * closing one first writes out the repeat count it held back.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/LogSink.h"
#include "engine/core/LogTail.h"

namespace engine {
namespace {
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}
bool g_console = true;

void write_line(FILE* out, LogLevel level, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  // Warnings and errors go out at once, so that a crash right after does not lose them; Info may
  // wait in the stdio buffer.
  if (level != LogLevel::Info) std::fflush(out);
}

LogSink::Writer console_writer() {
  return [](LogLevel level, std::string_view text) { write_line(level == LogLevel::Info ? stdout : stderr, level, text); };
}

// The outputs. Made on first use and never destroyed, so that objects ended at exit can still
// log; what they hold back is written out at exit.
struct Outputs {
  std::unique_ptr<LogSink> console;
  FILE* file = nullptr;
  std::unique_ptr<LogSink> file_sink;

  LogSink& console_sink() {
    if (!console) console = std::make_unique<LogSink>(console_writer());
    return *console;
  }
  void close_file() {
    file_sink.reset();  // writes its pending repeat count first
    if (file) std::fclose(file);
    file = nullptr;
  }
};

Outputs& outputs() {
  static Outputs* o = [] {
    // Registered inside the initializer, so the exit flush is set up once, on the first use of the
    // outputs.
    std::atexit(log_flush);
    return new Outputs;
  }();
  return *o;
}
}  // namespace

void log_set_console(bool enabled) {
  // The held count goes out before the switch turns off. The pointer is tested directly, since
  // console_sink would create a sink just to flush it.
  if (!enabled && g_console && outputs().console) outputs().console->flush();
  g_console = enabled;
}

void log_set_console_clock(std::function<double()> clock) {
  Outputs& o = outputs();
  if (o.console) o.console->flush();
  o.console = std::make_unique<LogSink>(console_writer(), std::move(clock));
}

bool log_open_file(const std::filesystem::path& path, std::function<double()> clock) {
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    // The old file is still open here, so on failure it stays in use and receives this error too.
    log_error("Log file " + path.string() + " cannot be opened (" + std::strerror(errno) + ")");
    return false;
  }
  Outputs& o = outputs();
  o.close_file();
  o.file = f;
  // The writer holds the bare handle, so the sink must end before the file is closed, as
  // close_file does.
  o.file_sink = std::make_unique<LogSink>([f](LogLevel level, std::string_view text) { write_line(f, level, text); },
                                          std::move(clock));
  return true;
}

void log_close_file() { outputs().close_file(); }

void log_flush() {
  Outputs& o = outputs();
  // Sinks come first: their counts are lines too, and land in the stdio buffers flushed below.
  if (o.console) o.console->flush();
  if (o.file_sink) o.file_sink->flush();
  if (o.file) std::fflush(o.file);
  std::fflush(stdout);
}

void log_line(LogLevel level, std::string_view text) {
  log_tail::record(text);
  Outputs& o = outputs();
  if (g_console) o.console_sink().write(level, text);
  if (o.file_sink) o.file_sink->write(level, text);
  for (LogCapture* c : captures()) c->entries_.push_back({level, std::string(text)});
}

void log_info(std::string_view text) { log_line(LogLevel::Info, text); }
void log_warning(std::string_view text) { log_line(LogLevel::Warning, text); }
void log_error(std::string_view text) { log_line(LogLevel::Error, text); }

// The list holds this object's address until the destructor removes it, so a capture must not be
// copied.
LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& list = captures();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.text);
  return out;
}

int LogCapture::count(std::string_view text) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const LogEntry& e) { return e.text == text; }));
}

int LogCapture::count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text == text;
  }));
}

int LogCapture::count_containing(std::string_view fragment) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::errors() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const LogEntry& e) { return e.level == LogLevel::Error; }));
}

}  // namespace engine
