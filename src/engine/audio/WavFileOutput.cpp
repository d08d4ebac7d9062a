#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Writes the mix into a 16-bit stereo WAV file as it is made, and passes it on to the output it
// wraps (the device, or nothing). The header's sizes are brought up to date every second of
// audio and when the output closes, so a run that stops early still leaves a readable file.
class WavFileOutput final : public AudioOutput {
 public:
  WavFileOutput(std::FILE* file, std::unique_ptr<AudioOutput> inner, int rate)
      : file_(file), inner_(std::move(inner)), rate_(rate) {
    write_header();
  }
  ~WavFileOutput() override {
    write_header();
    std::fclose(file_);
  }

  int sample_rate() const override { return rate_; }
  const char* name() const override { return "wav"; }

  void write(const float* stereo, int frames) override {
    if (inner_) inner_->write(stereo, frames);
    pcm_.resize(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < pcm_.size(); ++i) {
      const float v = std::isfinite(stereo[i]) ? std::fmax(-1.0f, std::fmin(1.0f, stereo[i])) : 0.0f;
      pcm_[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
    if (std::fwrite(pcm_.data(), sizeof(int16_t), pcm_.size(), file_) != pcm_.size() && !failed_) {
      failed_ = true;
      log_error("Audio: cannot write the mix to its file (disk full?)");
    }
    frames_ += static_cast<uint64_t>(frames);
    if (frames_ - frames_at_header_ >= static_cast<uint64_t>(rate_)) write_header();
  }

 private:
  static void put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
  }
  static void put32(unsigned char* p, uint32_t v) {
    put16(p, v & 0xffff);
    put16(p + 2, v >> 16);
  }
  void write_header() {
    const uint64_t bytes64 = frames_ * 4;
    const uint32_t bytes = bytes64 > 0xffffffe0u ? 0xffffffe0u : static_cast<uint32_t>(bytes64);
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put32(h + 4, 36 + bytes);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 2);  // stereo
    put32(h + 24, static_cast<uint32_t>(rate_));
    put32(h + 28, static_cast<uint32_t>(rate_) * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    put32(h + 40, bytes);
    const long end = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    if (end > 44) std::fseek(file_, end, SEEK_SET);
    std::fflush(file_);
    frames_at_header_ = frames_;
  }

  std::FILE* file_;
  std::unique_ptr<AudioOutput> inner_;
  int rate_;
  uint64_t frames_ = 0;
  uint64_t frames_at_header_ = 0;
  bool failed_ = false;
  std::vector<int16_t> pcm_;
};

}  // namespace

std::unique_ptr<AudioOutput> make_wav_file_output(const std::filesystem::path& path,
                                                  std::unique_ptr<AudioOutput> inner, std::string* error) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot create '" + path.string() + "'";
    return nullptr;
  }
  const int rate = inner && inner->sample_rate() > 0 ? inner->sample_rate() : kMixFileSampleRate;
  if (inner && inner->sample_rate() <= 0) inner.reset();  // the null output wants nothing
  return std::make_unique<WavFileOutput>(f, std::move(inner), rate);
}

}  // namespace engine
