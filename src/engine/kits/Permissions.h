#pragma once
// The runtime-permissions plugin: asks the system for a named permission and answers at once.
//
// Usage:
//   engine::PermissionState s = engine::Permissions::get().request("android.permission.CAMERA");
//   if (s != engine::PermissionState::Granted) log_info(engine::permission_state_name(s));
//
// Desktop has no runtime permissions: every request is Granted unless an answer was scripted
// (set_answer for one name, set_default_answer for the rest; tests and platform bindings).
// Every request is recorded.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"

namespace engine {

enum class PermissionState { Denied, Granted, ShouldAsk };
// "Denied", "Granted", "ShouldAsk"; "Unknown" for a value outside the enumeration.
const char* permission_state_name(PermissionState state);

class Permissions : public Service {
 public:
  explicit Permissions(World& world) : Service(world) {}
  static Permissions& get();  // the current world's

  PermissionState request(std::string_view name);

  void set_answer(std::string name, PermissionState state) { answers_[std::move(name)] = state; }
  void set_default_answer(std::optional<PermissionState> state) { default_ = state; }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  std::map<std::string, PermissionState, std::less<>> answers_;
  std::optional<PermissionState> default_;
  std::vector<std::string> requests_;
};

}  // namespace engine
