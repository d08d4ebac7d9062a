#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class World;

// Runs the routines of all components. Waits are data (kind + time), checked in the phase of the
// frame that the kind belongs to; a wait that began in a frame never ends in that same frame
// (except end_of_frame).
class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();

  RoutineId start(Component& owner, Routine routine);
  void stop(RoutineEntry* entry);
  void stop_owner(Component& owner);  // every routine of one component

  // Phases called by the world.
  void resume_frame();       // next frame, scaled and real-time waits, conditions
  void resume_fixed_step();  // after each fixed step
  void resume_end_of_frame();
  void sweep();              // drop finished and stopped entries

  size_t count() const { return entries_.size(); }
  World& world() const { return world_; }
  RoutineEntry* current() const { return current_; }

 private:
  void run(RoutineEntry* e);
  void finish(RoutineEntry* e);  // destroy the frames and detach from the owner
  bool ready(const RoutineEntry& e) const;

  World& world_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  RoutineEntry* current_ = nullptr;
  uint64_t next_id_ = 1;
  size_t fixed_waiters_ = 0;
  size_t end_waiters_ = 0;
  friend struct detail::WaitAwaiter;
};

}  // namespace engine
