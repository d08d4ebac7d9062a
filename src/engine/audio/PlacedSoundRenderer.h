#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RoomReverb.h"
#include "engine/core/Math.h"

namespace engine {

// Renders the placed part of the mix with OpenAL Soft on its loopback device: distance
// models, panning from the listener's point of view, the low-pass of occlusion and the room's
// reverb. The mixer owns one per world and drives it voice by voice; nothing here reaches a
// sound card. Used only by AudioMixer.
class PlacedSoundRenderer {
 public:
  // nullptr when the loopback device cannot render at `sample_rate` (or is missing).
  static std::unique_ptr<PlacedSoundRenderer> open(int sample_rate);
  ~PlacedSoundRenderer();
  PlacedSoundRenderer(const PlacedSoundRenderer&) = delete;
  PlacedSoundRenderer& operator=(const PlacedSoundRenderer&) = delete;

  int sample_rate() const { return rate_; }

  // What one voice sounds like this frame.
  struct VoiceState {
    Vec3 relative{0.0f};  // source position in listener space: +x right, +y up, +z ahead (m)
    float gain = 1.0f;    // before distance attenuation and occlusion
    float pitch = 1.0f;
    bool loop = false;
    bool held = false;    // paused: holds where it is
    Rolloff rolloff = Rolloff::Logarithmic;
    float min_distance = 1.0f;
    float max_distance = 30.0f;
    float occlusion = 0.0f;  // 0..1
    double position = 0.0;   // where the voice should be now, in clip frames
  };
  // Starts (handle 0) or updates a voice; returns its handle, 0 when it could not start.
  unsigned update(unsigned handle, const ClipRef& clip, const VoiceState& state);
  void stop(unsigned handle);
  // Stops every voice whose handle is not in `handles`.
  void retain_only(const std::vector<unsigned>& handles);
  // Voices now held by the renderer; for tests.
  int voice_count() const;

  void set_reverb(RoomReverb room);
  RoomReverb reverb() const { return room_; }

  // Writes `frames` stereo frames of every voice's placed sound into `stereo` (overwritten).
  void render(float* stereo, int frames);

  struct Impl;

 private:
  explicit PlacedSoundRenderer(std::unique_ptr<Impl> impl, int rate);
  std::unique_ptr<Impl> impl_;
  int rate_;
  RoomReverb room_ = RoomReverb::None;
};

}  // namespace engine
