#pragma once
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

// The boat's engine: when `running` turns true the engine starts (`start`, once: the starter,
// the catch and the first revs), and `run` loops from kRunAfter seconds before the start ends,
// faded in across that overlap, for as long as the boat runs; when `running` turns false the
// loop stops. Lives on the boat, so the engine is heard from where the boat is. Each part plays
// on an audio source of its own. Times are unscaled, as the mix is.
class BoatEngine : public engine::Behaviour {
 public:
  static constexpr float kRunAfter = 0.4f;  // overlap of the start's end and the loop's beginning

  std::function<bool()> running;  // polled every frame
  engine::ClipRef start;          // plays once
  engine::ClipRef run;            // loops
  float volume = 1.0f;
  // [opt] The two sources; one left empty is added at awake, placed on the effects bus.
  engine::Ref<engine::AudioSource> startSource, runSource;

  bool Running() const { return on_; }

  void awake() override;
  void late_update() override;

 private:
  bool on_ = false;
  bool looping_ = false;
  float until_loop_ = 0.0f;  // seconds until the loop starts
  float looped_ = 0.0f;      // seconds the loop has run
};
