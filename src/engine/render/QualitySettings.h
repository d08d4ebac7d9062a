#pragma once
#include <cstdint>

namespace engine {

// What a quality level costs the renderer.
struct QualityPreset {
  const char* name;
  float render_scale;  // scene resolution relative to the window [Limit: 0.25..1]
  int msaa_samples;    // 0 (off), 2 or 4; a software rasteriser draws without
  int max_lights;      // lights one draw shades, of those that reach it (directional lights count too)
  bool specular;       // highlights of the lights on surfaces
  int shadow_map_size; // side of the shadow-casting spot light's depth map in texels; 0: no shadows
};

// The graphics quality level, 1 (fastest) to 5 (best), for the whole run of the app; it is not
// saved. Every run starts at kDefaultLevel. The renderer picks a change up at its next frame.
struct QualitySettings {
  static constexpr int kMinLevel = 1;
  static constexpr int kMaxLevel = 5;
  static constexpr int kDefaultLevel = 3;

  static int quality_level();
  // Levels outside 1..5 are clamped. `apply_expensive_changes` is accepted for callers that
  // pass it; every change here is applied at the next frame anyway.
  static void set_quality_level(int level, bool apply_expensive_changes = true);
  static const QualityPreset& preset(int level);  // clamped level
  static const QualityPreset& current() { return preset(quality_level()); }
  // Bumped by every change of level; lets the renderer notice one cheaply.
  static uint64_t version();
};

}  // namespace engine
