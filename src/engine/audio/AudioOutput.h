#pragma once
#include <memory>

namespace engine {

// Where the mixer's samples go: the audio device, nothing (headless), or a capture in tests.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Frames per second wanted by the output; 0 means samples are not wanted (null output):
  // the mixer then only advances time.
  virtual int sample_rate() const = 0;
  // Receives `frames` interleaved stereo frames of this frame's mix, each sample in -1..1.
  // The data is transient: copy what you keep.
  virtual void write(const float* stereo, int frames) = 0;
  // Short name for logs and tests ("null", "sdl", ...).
  virtual const char* name() const = 0;
};

// Output that discards everything.
std::unique_ptr<AudioOutput> make_null_audio_output();
// The default audio device through SDL; nullptr (and one log line) when it cannot be opened.
std::unique_ptr<AudioOutput> make_sdl_audio_output();

}  // namespace engine
