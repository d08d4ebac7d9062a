#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
// Clips are shared: a source, a playing voice and the scene settings can all hold the same one.
using ClipRef = std::shared_ptr<AudioClip>;

// Sample rate used by the synthesis helpers and by the audio device when it can choose.
inline constexpr int kDefaultSampleRate = 44100;

// Decoded sound: interleaved float PCM in -1..1, mono or stereo. Immutable once made.
class AudioClip {
 public:
  // `samples` is interleaved (L R L R ... for stereo). [channels: 1 or 2] [sample_rate: > 0]
  // A sample count that is not a multiple of `channels` drops the incomplete last frame.
  // Bad arguments log an error and return nullptr.
  static ClipRef create(std::string name, int channels, int sample_rate, std::vector<float> samples);
  // Loads a RIFF WAVE file (any format SDL reads), converted to float; more than two channels
  // are mixed down to stereo. A missing or unreadable file logs an error and returns nullptr.
  static ClipRef load_wav(const std::filesystem::path& path);
  // The same for a file's bytes. The chunk sizes the file declares are checked against its size
  // before anything is decoded; a file without audio is refused; samples that are not numbers
  // or infinite become 0 and the rest are clamped to -1..1.
  static ClipRef decode_wav(std::string name, const uint8_t* data, size_t size);
  // Larger sound files are refused unread.
  static constexpr size_t kMaxWavBytes = size_t{256} << 20;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }
  // Number of sample frames (one sample per channel each).
  size_t frames() const { return frames_; }
  // Duration in seconds.
  float length() const { return sample_rate_ > 0 ? static_cast<float>(frames_) / sample_rate_ : 0.0f; }
  const std::vector<float>& samples() const { return samples_; }
  // Sample of `channel` at `frame`; 0 outside the clip. A mono clip answers for both channels.
  float sample(size_t frame, int channel) const {
    if (frame >= frames_) return 0.0f;
    return samples_[frame * channels_ + (channels_ == 2 ? (channel & 1) : 0)];
  }

  // Use create(); public only for std::make_shared.
  AudioClip(std::string name, int channels, int sample_rate, std::vector<float> samples);

 private:
  std::string name_;
  int channels_;
  int sample_rate_;
  size_t frames_;
  std::vector<float> samples_;
};

}  // namespace engine
