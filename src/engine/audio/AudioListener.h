#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene and the global audio controls. The component marks the listening
// object (usually the main camera) and carries no state; the statics are process-wide, reset
// to volume 1 and not paused by the statics registry.
class AudioListener : public Behaviour {
 public:
  // Global volume multiplying every sound, 0..1 (clamped).
  static float volume();
  static void set_volume(float volume);
  // While paused every source holds (is_playing() stays true, positions do not advance)
  // except sources with ignore_listener_pause. Unpausing resumes where they were.
  static bool paused();
  static void set_paused(bool paused);

 private:
  static float volume_;
  static bool paused_;
};

}  // namespace engine
