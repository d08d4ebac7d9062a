/*
 * Answers permission requests from scripted values and keeps a list of what was asked.
 */
#include "engine/kits/Permissions.h"

#include "engine/core/World.h"

namespace engine {

const char* permission_state_name(PermissionState state) {
  switch (state) {
    case PermissionState::Denied: return "Denied";
    case PermissionState::Granted: return "Granted";
    case PermissionState::ShouldAsk: return "ShouldAsk";
  }
  return "Unknown";
}

Permissions& Permissions::get() { return World::get().service<Permissions>(); }

PermissionState Permissions::request(std::string_view name) {
  // Recorded before the lookup, repeats included.
  requests_.emplace_back(name);
  // A name's own answer wins over the default: with default Denied and "A" Granted, "A" gives
  // Granted and "B" Denied.
  if (auto it = answers_.find(name); it != answers_.end()) return it->second;
  return default_.value_or(PermissionState::Granted);
}

}  // namespace engine
