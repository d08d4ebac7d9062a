/*
 * Drives coroutines through waits recorded on their entries. Starting a routine runs it at once to
 * its first wait; suspend_on then stores what it waits for, and a later resume pass picks it up
 * through run. Finishing destroys the frames but leaves the entry in the list until sweep, so
 * passes can hold entry pointers while routines start and stop each other.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Slack for rounding in the clocks: a wait ending at 3.0 counts as over at 2.9999995.
constexpr double kTimeEpsilon = 1e-6;
}

namespace detail {

void PromiseBase::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    log_error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    log_error("Routine stopped by an unknown exception");
  }
  // Only marks the entry, because the frame is still executing; run finishes it after the resume
  // returns.
  if (entry) entry->stopped = true;
}

void WaitAwaiter::suspend_on(RoutineEntry* entry, std::coroutine_handle<> h) {
  if (!entry) return;  // a routine resumed outside the scheduler: nothing resumes it
  World& w = World::get();
  // In a nested chain this is the innermost routine, so the next resume continues there and not at
  // the root. For example, a 0.5 second wait begun in frame 10 at time 4.0 stores until 4.5 and
  // frame 10, making frame 11 the earliest resume.
  entry->leaf = h;
  entry->wait = kind;
  entry->frame = w.frame_count();
  entry->predicate = std::move(predicate);
  auto& sched = w.routines();
  switch (kind) {
    case WaitKind::Scaled: entry->until = w.time() + duration; break;
    case WaitKind::Realtime: entry->until = w.realtime() + duration; break;
    // The waiter counts let a resume pass return without scanning when nobody waits for it. Each
    // increment is undone by run or finish, whichever clears the wait.
    case WaitKind::FixedStep: ++sched.fixed_waiters_; break;
    case WaitKind::EndOfFrame: ++sched.end_waiters_; break;
    default: break;
  }
}

}  // namespace detail

detail::WaitAwaiter wait_seconds(float seconds) { return {WaitKind::Scaled, seconds, {}}; }
detail::WaitAwaiter wait_realtime(float seconds) { return {WaitKind::Realtime, seconds, {}}; }
detail::WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0.0, {}}; }
detail::WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
detail::WaitAwaiter fixed_step() { return {WaitKind::FixedStep, 0.0, {}}; }
detail::WaitAwaiter wait_until(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, std::move(condition)};
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto handle = routine.release();
  auto entry = std::make_unique<RoutineEntry>();
  RoutineEntry* e = entry.get();
  e->id = next_id_++;
  e->owner = &owner;
  e->root = handle;
  e->leaf = handle;
  handle.promise().entry = e;
  entries_.push_back(std::move(entry));
  // Listed with its owner before the first run, so that stop_owner finds it even if the routine
  // deactivates its own object straight away.
  owner.routines_.push_back(e);
  RoutineId id{e->id};
  run(e);
  return id;
}

void RoutineScheduler::run(RoutineEntry* e) {
  // Counted down before resuming, since the routine may begin another wait of the same kind and
  // count itself again.
  if (e->wait == WaitKind::FixedStep && fixed_waiters_ > 0) --fixed_waiters_;
  if (e->wait == WaitKind::EndOfFrame && end_waiters_ > 0) --end_waiters_;
  e->wait = WaitKind::None;
  e->predicate = nullptr;
  // Runs can nest: when routine A starts routine B, the current entry goes from A to B and back to
  // A.
  RoutineEntry* outer = current_;
  current_ = e;
  e->running = true;
  e->leaf.resume();
  e->running = false;
  current_ = outer;
  if (e->done || e->stopped) finish(e);
}

void RoutineScheduler::finish(RoutineEntry* e) {
  if (e->wait == WaitKind::FixedStep && fixed_waiters_ > 0) --fixed_waiters_;
  if (e->wait == WaitKind::EndOfFrame && end_waiters_ > 0) --end_waiters_;
  e->wait = WaitKind::None;
  e->stopped = true;
  if (e->root) {
    // The handle is cleared and the entry marked stopped before the frames go, so a destructor in
    // them that stops this routine again has no effect.
    auto root = std::exchange(e->root, {});
    root.destroy();
  }
  e->predicate = nullptr;
  if (e->owner) {
    auto& list = e->owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), e), list.end());
    e->owner = nullptr;
  }
}

void RoutineScheduler::stop(RoutineEntry* e) {
  if (!e || e->stopped) return;
  e->stopped = true;
  // A routine that stops itself is finished once it suspends (its frame is on the stack now).
  if (!e->running) finish(e);
}

void RoutineScheduler::stop_owner(Component& owner) {
  // Detach all at once (not one erase per routine), then stop each.
  std::vector<RoutineEntry*> list;
  list.swap(owner.routines_);
  for (RoutineEntry* e : list) {
    // With the owner cleared, finish skips its list removal, and a routine still running does not
    // touch the component when it finishes later.
    e->owner = nullptr;
    stop(e);
  }
}

bool RoutineScheduler::ready(const RoutineEntry& e) const {
  if (e.stopped || e.done || e.running) return false;
  uint64_t frame = world_.frame_count();
  switch (e.wait) {
    case WaitKind::NextFrame: return frame > e.frame;
    case WaitKind::Scaled: return frame > e.frame && world_.time() + kTimeEpsilon >= e.until;
    case WaitKind::Realtime: return frame > e.frame && world_.realtime() + kTimeEpsilon >= e.until;
    case WaitKind::Until: return frame > e.frame && (!e.predicate || e.predicate());
    // Fixed-step and end-of-frame waits are never ready here; their own passes resume them.
    default: return false;
  }
}

void RoutineScheduler::resume_frame() {
  // The count is taken up front so routines started during the pass are left for a later one.
  // Access is by index because a start can reallocate the vector, while the entries themselves
  // stay put.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = entries_[i].get();
    if (ready(*e)) run(e);
  }
}

void RoutineScheduler::resume_fixed_step() {
  if (fixed_waiters_ == 0) return;
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = entries_[i].get();
    if (e->wait == WaitKind::FixedStep && !e->stopped && !e->running) run(e);
  }
}

void RoutineScheduler::resume_end_of_frame() {
  if (end_waiters_ == 0) return;
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = entries_[i].get();
    if (e->wait == WaitKind::EndOfFrame && !e->stopped && !e->running) run(e);
  }
}

void RoutineScheduler::sweep() {
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<RoutineEntry>& e) {
    // An entry that stopped itself but is still running keeps its place, as run uses it after the
    // resume. The others keep their start order.
    return (e->stopped || e->done) && !e->running && !e->root;
  });
  entries_.erase(it, entries_.end());
}

}  // namespace engine
