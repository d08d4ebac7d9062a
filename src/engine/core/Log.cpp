#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/LogTail.h"

namespace engine {
namespace {
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}
bool g_console = true;
}  // namespace

void log_set_console(bool enabled) { g_console = enabled; }

void log_line(LogLevel level, std::string_view text) {
  log_tail::record(text);
  if (g_console) {
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    if (level != LogLevel::Info) std::fflush(out);
  }
  for (LogCapture* c : captures()) c->entries_.push_back({level, std::string(text)});
}

void log_info(std::string_view text) { log_line(LogLevel::Info, text); }
void log_warning(std::string_view text) { log_line(LogLevel::Warning, text); }
void log_error(std::string_view text) { log_line(LogLevel::Error, text); }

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
