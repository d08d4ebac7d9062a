/*
 * Tracks whether a component is live, and hands its routines and delayed calls to the world with
 * itself as their owner. A change of the live state goes through set_live, which counts it, tells
 * the world and then runs the hook.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
uint64_t g_live_changes = 0;
}

Component::~Component() = default;

uint64_t Component::live_change_count() { return g_live_changes; }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before awake, or on an inactive object, only the flag changes and no hook runs here.
  if (!awakened_ || !object_->active_in_hierarchy()) return;
  set_live(enabled);
}

void Component::set_live(bool live) {
  if (live_ == live) return;
  // Set before the hooks run, so a hook that asks is_active_and_enabled gets the new answer.
  live_ = live;
  ++g_live_changes;
  world().live_changed(*this);
  if (live) {
    // A component that has already started is not queued again when it is enabled later.
    if (!started_) world().queue_start(*this);
    on_enable();
  } else {
    on_disable();
  }
}

RoutineId Component::start_routine(Routine routine) {
  if (!object_->active_in_hierarchy() || pending_destroy_) {
    // Like a stopped routine: a routine cannot run on an inactive object.
    log_warning("Routine not started: object '" + object_->name() + "' is inactive");
    return {};
  }
  return world().routines().start(*this, std::move(routine));
}

void Component::stop_routine(RoutineId id) {
  if (!id) return;
  for (RoutineEntry* e : routines_)
    if (e->id == id.value) {
      world().routines().stop(e);
      return;
    }
}

void Component::stop_all_routines() { world().routines().stop_owner(*this); }

void Component::invoke(std::function<void()> fn, float delay, std::string key) {
  world().add_invoke(*this, std::move(fn), delay, -1.0f, std::move(key));
}

void Component::invoke_repeating(std::function<void()> fn, float delay, float interval, std::string key) {
  // A negative interval is raised to 0, since invoke passes -1 for a single call: -0.5 becomes 0.
  world().add_invoke(*this, std::move(fn), delay, interval < 0.0f ? 0.0f : interval, std::move(key));
}

void Component::cancel_invoke() { world().cancel_invokes(*this, nullptr); }
void Component::cancel_invoke(const std::string& key) { world().cancel_invokes(*this, &key); }
bool Component::is_invoking() const { return world().has_invoke(*this, nullptr); }
bool Component::is_invoking(const std::string& key) const { return world().has_invoke(*this, &key); }

}  // namespace engine
