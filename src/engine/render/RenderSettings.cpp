/*
 * Finds the current world's settings and restores defaults by copying the fields of a fresh
 * instance, so a new field needs a line in reset().
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace engine {

void RenderSettings::reset() {
  RenderSettings defaults(world());
  fog_enabled = defaults.fog_enabled;
  fog_start_distance = defaults.fog_start_distance;
  fog_end_distance = defaults.fog_end_distance;
  fog_rgb = defaults.fog_rgb;
  ambient_rgb = defaults.ambient_rgb;
}

RenderSettings& RenderSettings::get() { return World::get().service<RenderSettings>(); }

}  // namespace engine
