#include "engine/kits/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Analytics::progression_event(ProgressionStatus status, std::string_view text) {
  events_.push_back({status, std::string(text)});
}
void Analytics::progress(ProgressionStatus status, std::string_view text) {
  if (World* w = World::current()) w->service<Analytics>().progression_event(status, text);
}
const char* Analytics::status_name(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Unknown";
}

}  // namespace engine
