#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/RoomReverb.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {

class AudioListener;
class AudioSource;
class PlacedSoundRenderer;

// Mixes every sounding AudioSource once per frame (in end_frame), advancing voices by the
// frame's unscaled time. A headless world, or one whose audio device cannot be opened, uses
// the null output, which advances time the same way, so is_playing() behaves identically.
// Created on first use (the first play()), or by the app at start.
//
// Each source goes into its bus (music, effects, voices, UI); the buses, scaled by their
// volumes, are summed under the master volume and a peak limiter, so that however many sources
// play the mix reaches the output without clipping (a lone peak above full scale is held at full
// scale, and the gain holds for kLimiterHoldSeconds, then recovers over kLimiterReleaseSeconds). A source's placed part (its spatial
// blend) is rendered by OpenAL Soft's loopback device at the output's rate: distance roll-off,
// pan from the listener's position and orientation, occlusion and the room's reverb.
class AudioMixer : public Service {
 public:
  explicit AudioMixer(World& world);
  ~AudioMixer() override;

  void end_frame() override;

  // Replaces the output (nullptr: the null output). For tests and other platforms.
  void set_output(std::unique_ptr<AudioOutput> output);
  AudioOutput& output() { return *output_; }
  // Hands over the output, leaving the null output in its place (to wrap it, e.g. in a file).
  std::unique_ptr<AudioOutput> release_output();
  // Sources with at least one voice.
  int sounding_sources() const;

  // Advances (and, if the output wants samples, mixes) `seconds` of audio. end_frame calls it
  // with the frame's unscaled time.
  void advance(float seconds);

  // Process-wide levels, 0..1 (clamped), 1 at start and after the statics reset. The master
  // scales everything after the buses; AudioListener::volume scales every source as before.
  static float master_volume();
  static void set_master_volume(float volume);
  static float bus_volume(AudioBus bus);
  static void set_bus_volume(AudioBus bus, float volume);
  static constexpr float kLimiterHoldSeconds = 0.05f;
  static constexpr float kLimiterReleaseSeconds = 0.15f;

  // Where the listener is (the first enabled AudioListener's object; the origin facing +z when
  // there is none), as of the last mix.
  struct ListenerPose {
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
  };
  ListenerPose listener_pose();
  // A point in listener space: +x right, +y up, +z ahead of the listener, metres.
  Vec3 to_listener_space(Vec3 world_point);
  // The level a placed source has at distance `d` from the listener by its roll-off (1 up to
  // min_distance; the logarithmic law is min/d, the linear one reaches 0 at max_distance).
  static float distance_gain(const AudioSource& source, float d);
  // Seconds between two occlusion rays of a playing placed source, and the time the muffling
  // takes to follow a change.
  static constexpr float kOcclusionInterval = 0.2f;
  static constexpr float kOcclusionSmoothing = 0.1f;

  // The room reverb heard now; the listener's room sets it (see ReverbZone), else None.
  void set_room_reverb(RoomReverb room);
  RoomReverb room_reverb() const { return room_; }
  // True while placed sound goes through OpenAL (the output wants samples at a rate it renders).
  bool placed_rendering() const { return placed_ != nullptr; }

 private:
  friend class AudioSource;
  void track(AudioSource& source);
  void update_listener();
  void update_occlusion(AudioSource& s, float seconds, Vec3 source_position);
  void limit(float* stereo, int frames, int rate);

  std::unique_ptr<AudioOutput> output_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<float> buffer_;
  double frame_carry_ = 0.0;  // fractional output frames owed from earlier frames
  std::unique_ptr<PlacedSoundRenderer> placed_;
  int placed_failed_rate_ = 0;  // the rate the renderer could not open at (not retried)
  std::vector<float> placed_buffer_;
  Ref<AudioListener> listener_;
  ListenerPose pose_;
  RoomReverb room_ = RoomReverb::None;
  double limiter_gain_ = 1.0;
  int limiter_hold_ = 0;  // frames before the limiter's gain may rise again

  static float master_volume_;
  static float bus_volumes_[kAudioBusCount];
};

}  // namespace engine
