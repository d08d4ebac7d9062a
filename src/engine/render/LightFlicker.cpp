/*
 * Scales a light's intensity from a hash of the seed and the current tenth of a second, so no
 * random state is stored. start() must capture the base level before update() first writes the
 * light, since update() works from that base.
 */
#include "engine/render/LightFlicker.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace engine {

namespace {
// A hash of (seed, step) to 0..1.
float hash01(uint32_t seed, uint32_t step) {
  uint32_t h = seed * 747796405u + step * 2891336453u + 12345u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}
}  // namespace

void LightFlicker::start() {
  if (auto* light = get_component<Light>()) base_ = light->intensity;
}

void LightFlicker::update() {
  auto* light = get_component<Light>();
  if (!light) return;
  t_ += Time::dt();
  const float steps = t_ * 10.0f;
  const uint32_t step = static_cast<uint32_t>(steps);
  const float f = steps - static_cast<float>(step);
  // Smoothly between two random levels, one per tenth of a second.
  const float a = hash01(seed, step), b = hash01(seed, step + 1);
  float wander = a + (b - a) * f * f * (3.0f - 2.0f * f);
  // With depth 0.35 and a wander of 0.5 the level is 0.825.
  float level = 1.0f - depth * wander;
  if (hash01(seed ^ 0x9e3779b9u, step) < dip_chance) level *= 0.15f;
  light->intensity = base_ * level;
}

}  // namespace engine
