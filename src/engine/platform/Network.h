#pragma once
#include <optional>

#include "engine/core/Service.h"

namespace engine {

enum class Reachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

// Whether the device has a network. On desktop: ReachableViaLocalArea while any non-loopback
// interface is up, else NotReachable. Tests pin the answer with set_override().
class Network : public Service {
 public:
  explicit Network(World& world) : Service(world) {}

  Reachability reachability() const;
  bool reachable() const { return reachability() != Reachability::NotReachable; }
  // Fixed answer for tests; std::nullopt goes back to the real check.
  void set_override(std::optional<Reachability> value) { override_ = value; }

 private:
  std::optional<Reachability> override_;
};

}  // namespace engine
