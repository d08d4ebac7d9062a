#pragma once
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

// A sound for a moment of the game that has no sound of its own: each time `when` turns from
// false to true, `clip` plays once on `source` (when empty, one added to this object at awake). It is checked after the frame's updates and delayed calls, so a flag the game raises
// in a frame is heard in that frame's mix. A condition already true when the cue starts does
// not sound. It only watches; the game's rules stay where they are.
class SoundCue : public engine::Behaviour {
 public:
  std::function<bool()> when;  // the moment, polled every frame [required to sound]
  engine::ClipRef clip;
  float volume_scale = 1.0f;
  engine::Ref<engine::AudioSource> source;  // [opt]

  int Plays() const { return plays_; }

  void awake() override;
  void start() override;
  void late_update() override;

 private:
  bool was_ = false;
  int plays_ = 0;
};
