/*
 * Turns a progression event into an in-memory record, a log line and a JSON line, in that order,
 * so the first two exist before any file work starts. The static entry point looks up the current
 * world and forwards to its service. The finished line's byte count decides whether the current
 * file is renamed out of the way before the append.
 */
#include "engine/kits/Analytics.h"

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"

namespace engine {

const char* Analytics::status_name(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Unknown";
}

void Analytics::progression_event(ProgressionStatus status, std::string_view text) {
  events_.push_back({status, std::string(text)});
  log_info(std::string("Progression ") + status_name(status) + ": " + std::string(text));

  auto unix_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  nlohmann::json line = {
      {"event", "progression"},
      {"status", status_name(status)},
      {"text", text},
      {"scene", world().scene_name()},
      {"realtime", world().realtime()},
      {"unix_ms", unix_ms},
  };
  // Texts are not checked for UTF-8 by callers: replace bad bytes instead of throwing.
  std::string bytes = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Has to run before the append; the count includes the newline, so the bound is checked against
  // the exact bytes to be written.
  rotate_before(bytes.size());
  world().service<Files>().append(kFileName, bytes);
}

void Analytics::rotate_before(std::size_t incoming) {
  Files& files = world().service<Files>();
  auto current = files.path_of(kFileName);
  auto older = files.path_of(kOlderFileName);
  if (!current || !older) return;
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(*current, ec);
  // A missing file sets ec and needs no move; an empty one stays even if the line alone exceeds
  // the bound. At 1048500 bytes, a 76-byte line still fits and a 77-byte one triggers the move.
  if (ec || size == 0 || size + incoming <= kMaxFileBytes) return;
  std::filesystem::rename(*current, *older, ec);  // replaces the older file
  if (ec) log_error("Analytics: " + current->string() + " cannot be moved to " + older->string() + " (" + ec.message() + ")");
}

void Analytics::progress(ProgressionStatus status, std::string_view text) {
  World* w = World::current();
  if (!w) {
    log_error(std::string("Progression event without an engine world dropped: ") + std::string(text));
    return;
  }
  w->service<Analytics>().progression_event(status, text);
}

}  // namespace engine
