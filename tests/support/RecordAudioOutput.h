#pragma once
// An audio output for tests that keeps every frame of the mix (interleaved stereo) at a chosen
// sample rate, so a test can measure what is heard: levels, pans, beats.
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace testing_support {

class RecordAudioOutput : public engine::AudioOutput {
 public:
  RecordAudioOutput(std::vector<float>& all, int rate) : all_(all), rate_(rate) {}
  int sample_rate() const override { return rate_; }
  void write(const float* stereo, int frames) override { all_.insert(all_.end(), stereo, stereo + 2 * frames); }
  const char* name() const override { return "record"; }

 private:
  std::vector<float>& all_;
  int rate_;
};

}  // namespace testing_support
