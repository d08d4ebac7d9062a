#pragma once
#include "engine/core/Routine.h"

namespace promo {

// Runs a routine that produces a bool inside the awaiting routine's chain (so on the same
// component, stopping with it) and keeps what it produced in `result`:
//
//   RoutineWithData data(downloadImage(i));
//   co_await std::move(data.routine);
//   if (data.result) ...
//
// Waits inside `target` (a web download) are waits of the caller. Not movable: the running
// wrapper refers to it.
class RoutineWithData {
 public:
  explicit RoutineWithData(engine::RoutineT<bool> routine_to_run);
  RoutineWithData(const RoutineWithData&) = delete;
  RoutineWithData& operator=(const RoutineWithData&) = delete;

  engine::Routine routine;        // the running wrapper: what the caller waits for
  bool result = false;            // the last value `target` produced
  engine::RoutineT<bool> target;  // the wrapped routine

 private:
  engine::Routine Run();
};

}  // namespace promo
