/*
 * Keeps the process-wide volume and pause flag that the mixer reads at each advance; the statics
 * reset goes through the setters, so it obeys the same 0..1 clamp.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {

float AudioListener::volume_ = 1.0f;
bool AudioListener::paused_ = false;

HE_STATICS_RESET({
  AudioListener::set_volume(1.0f);
  AudioListener::set_paused(false);
});

float AudioListener::volume() { return volume_; }
void AudioListener::set_volume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::paused() { return paused_; }
void AudioListener::set_paused(bool paused) { paused_ = paused; }

}  // namespace engine
