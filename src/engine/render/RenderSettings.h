#pragma once
#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace engine {

// The scene's lighting and fog. Each scene starts from the defaults (its builder sets its own),
// so a change made during play (fog turned off) ends with the scene. The static helpers act on
// the current world.
class RenderSettings : public Service {
 public:
  explicit RenderSettings(World& world) : Service(world) {}

  // Linear fog: none up to fog_start, full fog_color at fog_end (world units from the camera).
  bool fog_enabled = false;
  float fog_start_distance = 0.0f;
  float fog_end_distance = 300.0f;
  Vec3 fog_rgb{0.05f, 0.05f, 0.07f};
  Vec3 ambient_rgb{0.2f, 0.2f, 0.22f};  // light that reaches every surface
  // Scales lit colour before the tone curve (1 - e^-x) that every lit surface goes through:
  // about linear up to 0.3, then a shoulder that never quite reaches white.
  float exposure = 1.25f;

  void reset();  // back to the defaults above
  void scene_unloading() override { reset(); }

  static RenderSettings& get();  // the current world's settings
  static bool fog() { return get().fog_enabled; }
  static void set_fog(bool on) { get().fog_enabled = on; }
  static float fog_start() { return get().fog_start_distance; }
  static void set_fog_start(float distance) { get().fog_start_distance = distance; }
  static float fog_end() { return get().fog_end_distance; }
  static void set_fog_end(float distance) { get().fog_end_distance = distance; }
  static Vec3 fog_color() { return get().fog_rgb; }
  static void set_fog_color(Vec3 rgb) { get().fog_rgb = rgb; }
  static Vec3 ambient_light() { return get().ambient_rgb; }
  static void set_ambient_light(Vec3 rgb) { get().ambient_rgb = rgb; }
};

}  // namespace engine
