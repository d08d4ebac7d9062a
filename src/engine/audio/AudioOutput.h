#pragma once
#include <filesystem>
#include <memory>
#include <string>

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

// Sample rate of a mix written to a file when no device sets one.
inline constexpr int kMixFileSampleRate = 48000;
// Writes every frame's mix to a 16-bit stereo WAV file at `path` and passes it on to `inner`
// (may be null: only the file). The file takes the rate of `inner` when it wants samples, else
// kMixFileSampleRate. nullptr, with `error` set, when the file cannot be created.
std::unique_ptr<AudioOutput> make_wav_file_output(const std::filesystem::path& path,
                                                  std::unique_ptr<AudioOutput> inner, std::string* error = nullptr);

}  // namespace engine
