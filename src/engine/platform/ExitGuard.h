#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How the process leaves: the stop signals a desktop sends (SIGTERM at log-out or from a task
// manager, SIGINT from Ctrl+C, SIGHUP when the terminal goes) ask the frame loop to stop, so that
// the normal way out (which saves) runs; a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) writes a crash report into the data folder and then ends the process by the same
// signal. The next start finds the report (take_last_report) and says where it is.
class ExitGuard {
 public:
  static constexpr const char* kReportName = "crash-report.txt";
  static constexpr const char* kLastReportName = "crash-report-last.txt";

  // Installs the handlers, once per process (a second call only updates the folder and the
  // version). The report goes to `data_dir`/crash-report.txt.
  static void install(const std::filesystem::path& data_dir, std::string_view version);
  // The stop signal received since install, or 0.
  static int stop_signal();
  static bool stop_requested() { return stop_signal() != 0; }
  // The signal's name ("SIGTERM"), or "signal N".
  static std::string signal_name(int signal);

  // A report left by an earlier run is moved to crash-report-last.txt (replacing an older
  // one), so it is named once; returns where it now is, or nothing when there was none.
  static std::optional<std::filesystem::path> take_last_report(const std::filesystem::path& data_dir);
};

}  // namespace engine
