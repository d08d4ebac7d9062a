/*
 * Turns the rise of a polled condition into a one-shot sound.
 */
#include "sound/SoundCue.h"

#include "engine/audio/AudioSource.h"

using namespace engine;

void SoundCue::awake() {
  if (!source) source = game_object().add_component<AudioSource>();
}

void SoundCue::start() { was_ = when && when(); }

void SoundCue::late_update() {
  const bool now = when && when();
  if (now && !was_ && clip) {
    if (AudioSource* s = source.get(); s && s->is_active_and_enabled()) {
      s->play_one_shot(clip, volume_scale);
      ++plays_;
    }
  }
  // Updated even when nothing could play, so a missed rise is dropped, not sounded later.
  was_ = now;
}
