#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {

class AudioSource;

// Mixes every sounding AudioSource once per frame (in end_frame), advancing voices by the
// frame's unscaled time. A headless world, or one whose audio device cannot be opened, uses
// the null output, which advances time the same way, so is_playing() behaves identically.
// Created on first use (the first play()), or by the app at start.
class AudioMixer : public Service {
 public:
  explicit AudioMixer(World& world);
  ~AudioMixer() override;

  void end_frame() override;

  // Replaces the output (nullptr: the null output). For tests and other platforms.
  void set_output(std::unique_ptr<AudioOutput> output);
  AudioOutput& output() { return *output_; }
  // Sources with at least one voice.
  int sounding_sources() const;

  // Advances (and, if the output wants samples, mixes) `seconds` of audio. end_frame calls it
  // with the frame's unscaled time.
  void advance(float seconds);

 private:
  friend class AudioSource;
  void track(AudioSource& source);

  std::unique_ptr<AudioOutput> output_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<float> buffer_;
  double frame_carry_ = 0.0;  // fractional output frames owed from earlier frames
};

}  // namespace engine
