#pragma once
#include <functional>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;

// Plays clips on its object. One main voice (`clip`, started by play()) plus any number of
// overlapping one-shot voices (play_one_shot). Playback advances in unscaled time, so sounds
// keep going at time scale 0; AudioListener::set_paused freezes them. Disabling the source or
// deactivating its object stops everything it started.
//
// Placed sound: with spatial_blend above 0 the source is heard from its object's position,
// panned and attenuated from the listener's position and orientation (the object carrying the
// AudioListener component), and muffled when a collider lies between the two. spatial_blend 0
// (the default) is the flat sound of before: full level on both channels, shaped by `pan`.
class AudioSource : public Behaviour {
 public:
  ClipRef clip;                // main clip for play(); changing it does not affect a running voice
  float volume = 1.0f;         // 0..1 (clamped when mixed); read every mixed frame
  float pitch = 1.0f;          // playback rate, 0..3 (clamped); 0 holds the sound where it is
  float pan = 0.0f;            // -1 left .. 1 right
  bool loop = false;           // the main voice repeats; read live, so clearing it lets it end
  bool mute = false;           // silent, but time still passes and is_playing() is unchanged
  bool play_on_awake = false;  // plays `clip` whenever the source becomes enabled (off by default)
  bool ignore_listener_pause = false;  // keeps playing while AudioListener is paused (UI sounds)

  AudioBus bus = AudioBus::Effects;  // the mixer bus the source is summed into
  float spatial_blend = 0.0f;        // 0 flat .. 1 placed (clamped)
  float min_distance = 1.0f;         // full level up to this distance, metres (> 0)
  float max_distance = 30.0f;        // no further attenuation past this distance
  Rolloff rolloff = Rolloff::Logarithmic;
  bool occlusion = true;             // placed sound through a wall or floor is quieter and duller
  // Where on its object a placed sound comes from: metres from the object's origin along its
  // own axes (not scaled), e.g. a mouth above the feet. The occlusion ray ends there too.
  Vec3 placed_offset{0.0f};

  // [opt] Called with each clip this source starts, by play() (also on awake) and
  // play_one_shot(), once the voice is sounding; for sounds that go with another (a sting under
  // a cry). It may play on other sources; the clip reference is transient.
  std::function<void(const ClipRef&)> on_start;

  // Starts `clip` from its start, replacing the main voice (one-shots go on). Nothing happens
  // without a clip, or (with a warning) when the source is disabled or its object inactive.
  void play();
  // Starts `c` as an extra voice at `volume_scale` × volume (the scale may exceed 1). One-shots
  // never loop and overlap each other and the main voice. A null clip logs a warning.
  void play_one_shot(const ClipRef& c, float volume_scale = 1.0f);
  // Stops the main voice and every one-shot; clears pause().
  void stop();
  // Holds every voice of this source; is_playing() is false while held. unpause() resumes.
  void pause();
  void unpause();
  bool is_paused() const { return paused_; }

  // True while any voice this source started still sounds (also while the listener is paused;
  // false while this source is paused).
  bool is_playing() const { return !paused_ && (main_.active || !shots_.empty()); }
  // Position of the main voice in seconds (0 when it is not playing).
  float time() const;
  // Moves the main voice to `seconds` (clamped to the clip); no effect when it is not playing.
  void set_time(float seconds);
  // Number of voices sounding (main and one-shots); for tests and debugging.
  int voice_count() const { return (main_.active ? 1 : 0) + static_cast<int>(shots_.size()); }

  void on_enable() override;
  void on_disable() override;

  // Occlusion now applied to the source, 0 (clear) .. 1 (behind a wall); follows the physics
  // ray smoothly while the source sounds, and takes the ray's answer at once when it starts
  // sounding again or the listener changes, so that a new sound never inherits the muffling of
  // an old one. For tests and captions.
  float occlusion_amount() const { return occluded_; }

  // One playing clip; the mixer advances it.
  struct Voice {
    ClipRef clip;
    double position = 0.0;  // in clip frames
    float volume_scale = 1.0f;
    bool active = false;
    unsigned placed = 0;    // the renderer's handle of the placed part, 0 while none
  };

 private:
  friend class AudioMixer;
  void track();

  Voice main_;
  std::vector<Voice> shots_;
  bool paused_ = false;
  bool tracked_ = false;  // in the mixer's list of sounding sources
  float occluded_ = 0.0f;          // smoothed occlusion
  float occlusion_target_ = 0.0f;  // what the last ray found
  float occlusion_timer_ = 0.0f;   // seconds until the next ray
  bool occlusion_fresh_ = true;    // starts sounding: cast the ray at once and take its answer
};

}  // namespace engine
