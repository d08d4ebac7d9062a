#pragma once
// Routines: C++20 coroutines run by the world's scheduler on behalf of a component.
//
//   engine::Routine Door::Swing() {
//     co_await engine::wait_seconds(1.0f);     // scaled game time
//     bool ok = co_await Check();              // nested routine with a result (RoutineT<bool>)
//   }
//   start_routine(Swing());
//
// A routine stops when its component's object is deactivated or destroyed, or by stop_routine.
// Stopping destroys the coroutine frame: nothing after the pending co_await runs.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind : uint8_t { None, NextFrame, Scaled, Realtime, FixedStep, EndOfFrame, Until };

// One started routine (the root of a chain of nested routines). Owned by the scheduler.
struct RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::coroutine_handle<> root;  // owned: destroying it destroys every nested frame
  std::coroutine_handle<> leaf;  // the innermost suspended routine, resumed next
  WaitKind wait = WaitKind::None;
  double until = 0.0;            // game or real time at which a timed wait ends
  uint64_t frame = 0;            // frame in which the current wait began
  std::function<bool()> predicate;
  bool running = false;
  bool done = false;
  bool stopped = false;
};

namespace detail {

struct PromiseBase {
  RoutineEntry* entry = nullptr;
  std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.continuation) {
        if (p.entry) p.entry->leaf = p.continuation;
        return p.continuation;
      }
      if (p.entry) p.entry->done = true;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept;
};

template <class T>
struct Promise;

}  // namespace detail

// A routine that produces a T when awaited by another routine (void: nothing).
template <class T = void>
class [[nodiscard]] RoutineT {
 public:
  using promise_type = detail::Promise<T>;
  using handle_type = std::coroutine_handle<promise_type>;

  RoutineT() = default;
  explicit RoutineT(handle_type h) : h_(h) {}
  RoutineT(RoutineT&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  RoutineT& operator=(RoutineT&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~RoutineT() {
    if (h_) h_.destroy();
  }

  // Awaiting a routine runs it at once, inside the awaiting routine's chain, and resumes the
  // awaiting routine when it finishes.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    auto& child = h_.promise();
    child.entry = parent.promise().entry;
    child.continuation = parent;
    if (child.entry) child.entry->leaf = h_;
    return h_;
  }
  T await_resume() {
    if constexpr (!std::is_void_v<T>) {
      if (h_ && h_.promise().value) return std::move(*h_.promise().value);
      return T{};
    }
  }

  handle_type release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  handle_type h_;
};

using Routine = RoutineT<void>;

namespace detail {
template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  RoutineT<T> get_return_object() { return RoutineT<T>(std::coroutine_handle<Promise>::from_promise(*this)); }
  void return_value(T v) { value = std::move(v); }
};
template <>
struct Promise<void> : PromiseBase {
  RoutineT<void> get_return_object() {
    return RoutineT<void>(std::coroutine_handle<Promise>::from_promise(*this));
  }
  void return_void() {}
};

// Shared shape of every wait: record the wait on the chain's entry and suspend.
struct WaitAwaiter {
  WaitKind kind;
  double duration = 0.0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    suspend_on(h.promise().entry, h);
  }
  void await_resume() const noexcept {}
  void suspend_on(RoutineEntry* entry, std::coroutine_handle<> h);
};
}  // namespace detail

// Waits `seconds` of scaled game time (frozen while the time scale is 0). Resumes in a later frame.
detail::WaitAwaiter wait_seconds(float seconds);
// Waits `seconds` of real time, whatever the time scale.
detail::WaitAwaiter wait_realtime(float seconds);
// Resumes in the next frame, after the updates.
detail::WaitAwaiter next_frame();
// Resumes at the end of the current frame, after rendering.
detail::WaitAwaiter end_of_frame();
// Resumes after the next fixed (physics) step.
detail::WaitAwaiter fixed_step();
// Resumes in the first later frame in which `condition` is true (checked once per frame).
detail::WaitAwaiter wait_until(std::function<bool()> condition);

// Handle of a started routine, for stop_routine. Zero is "none".
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace engine

namespace engine {
// `co_await run(Child())` reads as "run the child routine and wait for it".
template <class T>
RoutineT<T>&& run(RoutineT<T>&& routine) {
  return std::move(routine);
}
}  // namespace engine
