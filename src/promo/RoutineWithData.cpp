/*
 * Run awaits target and stores its value; the constructor calls it only once target is
 * initialised.
 */
#include "promo/RoutineWithData.h"

namespace promo {

RoutineWithData::RoutineWithData(engine::RoutineT<bool> routine_to_run) : target(std::move(routine_to_run)) {
  routine = Run();
}

engine::Routine RoutineWithData::Run() { result = co_await engine::run(std::move(target)); }

}  // namespace promo
