#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

struct AnalyticsEvent {
  ProgressionStatus status;
  std::string text;
};

// The analytics SDK layer: progression events. Each event is logged as one info line, appended
// as one JSON line to "analytics.jsonl" in the data folder, and kept in events() for tests.
// Sending is fire-and-forget: a failed file write changes nothing for the caller.
// The file is bounded: a line that would take it past kMaxFileBytes first moves it to
// "analytics.jsonl.1" (replacing the older one there), so the two files hold at most about
// twice that.
class Analytics : public Service {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOlderFileName = "analytics.jsonl.1";
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  explicit Analytics(World& world) : Service(world) {}

  // Marks the SDK as started (idempotent). Events are accepted before it too.
  void initialize() { initialized_ = true; }
  bool initialized() const { return initialized_; }

  void progression_event(ProgressionStatus status, std::string_view text);
  // The same on the current world's service; logs an error when no world exists.
  static void progress(ProgressionStatus status, std::string_view text);

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  void clear_events() { events_.clear(); }

  static const char* status_name(ProgressionStatus status);

 private:
  // Moves a file that `incoming` more bytes would take past the bound to the older name.
  void rotate_before(std::size_t incoming);

  bool initialized_ = false;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
