/*
 * Forwards each call to the current world, so the values change when another world becomes
 * current, and a world must exist before any of them is used.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::dt() { return World::get().dt(); }
float Time::unscaled_dt() { return World::get().unscaled_dt(); }
float Time::time_scale() { return World::get().time_scale(); }
void Time::set_time_scale(float scale) { World::get().set_time_scale(scale); }
double Time::time() { return World::get().time(); }
double Time::realtime() { return World::get().realtime(); }
float Time::fixed_dt() { return World::get().fixed_dt(); }
uint64_t Time::frame_count() { return World::get().frame_count(); }

}  // namespace engine
