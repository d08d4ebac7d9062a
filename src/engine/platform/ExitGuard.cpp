/*
 * Turns stop signals into a flag that normal code polls, and fatal signals into a report file
 * written from inside the handler. install() prepares the path and version in fixed buffers
 * beforehand, because the fatal handler must not allocate. A later start claims the report by
 * renaming it.
 */
#include "engine/platform/ExitGuard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <system_error>

#include "engine/core/LogTail.h"

namespace engine {

namespace {

// The type the language allows a signal handler to write; volatile makes each poll read it afresh.
// A later stop signal overwrites an earlier one.
volatile std::sig_atomic_t g_stop_signal = 0;
bool g_installed = false;
// Filled at install, read by the fatal handler: no allocation once a crash has begun.
char g_report_path[4096] = {};
char g_version[64] = {};

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

const char* fatal_name(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "a fatal signal";
  }
}

// write() may take only part of the text, so it loops over the remainder and gives up on an error.
void put(int fd, const char* s) {
  size_t n = std::strlen(s);
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void on_stop(int sig) { g_stop_signal = sig; }

void on_fatal(int sig) {
  // Only async-signal-safe calls from here on: open, write, close, signal, raise.
  int fd = ::open(g_report_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // If the file cannot be opened, the report is skipped but the process still ends by the signal.
  if (fd >= 0) {
    put(fd, "House Escape crash report\nversion: ");
    put(fd, g_version);
    put(fd, "\nsignal: ");
    put(fd, fatal_name(sig));
    put(fd, "\n\nlast log lines:\n");
    log_tail::write_to(fd);
    ::close(fd);
  }
  // Die by the same signal, as the system would have made us without the handler.
  std::signal(sig, SIG_DFL);
  // The signal is blocked while its own handler runs, so this one stays pending and takes its
  // default action once the handler returns.
  std::raise(sig);
}

}  // namespace

void ExitGuard::install(const std::filesystem::path& data_dir, std::string_view version) {
  const std::string path = (data_dir / kReportName).string();
  // The strict comparison leaves room for the terminating NUL: 4095 characters fit, 4096 do not.
  if (path.size() < sizeof g_report_path) {
    std::memcpy(g_report_path, path.c_str(), path.size() + 1);
  } else {
    // An empty path makes open() fail, so no report lands at a truncated path.
    g_report_path[0] = '\0';
  }
  // A string_view need not end in NUL, so at most 63 characters are copied and the terminator is
  // added by hand.
  const size_t v = std::min(version.size(), sizeof g_version - 1);
  std::memcpy(g_version, version.data(), v);
  g_version[v] = '\0';
  if (g_installed) return;
  g_installed = true;
  struct sigaction stop {};
  stop.sa_handler = on_stop;
  sigemptyset(&stop.sa_mask);
  for (int sig : kStopSignals) sigaction(sig, &stop, nullptr);
  struct sigaction fatal {};
  fatal.sa_handler = on_fatal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND;  // a fault inside the handler ends the process at once
  for (int sig : kFatalSignals) sigaction(sig, &fatal, nullptr);
}

int ExitGuard::stop_signal() { return g_stop_signal; }

std::string ExitGuard::signal_name(int sig) {
  switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(sig);
  }
}

std::optional<std::filesystem::path> ExitGuard::take_last_report(const std::filesystem::path& data_dir) {
  std::error_code ec;
  const auto report = data_dir / kReportName;
  if (!std::filesystem::is_regular_file(report, ec)) return std::nullopt;
  const auto last = data_dir / kLastReportName;
  std::filesystem::rename(report, last, ec);
  // If the rename fails, the report is still at its old place, so that path is returned and the
  // next start will find it again.
  return ec ? report : last;
}

}  // namespace engine
