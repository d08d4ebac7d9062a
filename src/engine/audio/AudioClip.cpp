#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sample_rate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sample_rate_(sample_rate),
      frames_(samples.size() / static_cast<size_t>(channels)),
      samples_(std::move(samples)) {
  samples_.resize(frames_ * static_cast<size_t>(channels_));
}

ClipRef AudioClip::create(std::string name, int channels, int sample_rate, std::vector<float> samples) {
  if (channels != 1 && channels != 2) {
    log_error("Audio: clip '" + name + "' has " + std::to_string(channels) + " channels (1 or 2 allowed)");
    return nullptr;
  }
  if (sample_rate <= 0) {
    log_error("Audio: clip '" + name + "' has no sample rate");
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), channels, sample_rate, std::move(samples));
}

ClipRef AudioClip::load_wav(const std::filesystem::path& path) {
  const std::string file = path.string();
  SDL_AudioSpec wav_format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &wav_format, &data, &length)) {
    log_error("Audio: cannot load '" + file + "': " + SDL_GetError());
    return nullptr;
  }
  const int out_channels = wav_format.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(out_channels), wav_format.freq) < 0) {
    log_error("Audio: cannot convert '" + file + "': " + SDL_GetError());
    SDL_FreeWAV(data);
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), data, length);
  SDL_FreeWAV(data);
  size_t bytes = length;
  if (cvt.needed) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0) {
      log_error("Audio: cannot convert '" + file + "': " + SDL_GetError());
      return nullptr;
    }
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  std::vector<float> samples(bytes / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return create(path.stem().string(), out_channels, wav_format.freq, std::move(samples));
}

}  // namespace engine
