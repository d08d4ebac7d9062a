/*
 * Turns WAV files or bytes in memory into clips of interleaved float samples. load_wav() reads the
 * whole file and hands it to decode_wav(), which checks the chunk layout, lets SDL decode and
 * convert the data, cleans the values and passes them to create(). Failures are logged and give
 * nullptr, so callers must test the result.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

// channels must not be zero here, which create() ensures. frames_ is computed before samples_
// takes the vector over, so their declaration order in the class matters.
AudioClip::AudioClip(std::string name, int channels, int sample_rate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sample_rate_(sample_rate),
      frames_(samples.size() / static_cast<size_t>(channels)),
      samples_(std::move(samples)) {
  // Five stereo samples make two frames, so the fifth is dropped.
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

namespace {

// Builds the value byte by byte, whatever the machine's byte order: 10 27 00 00 in hex gives
// 10000.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Walks the RIFF chunks: each must fit inside the file, and a format chunk and a data chunk with
// audio in it must be there. Empty on success, else what is wrong.
std::string check_riff(const uint8_t* data, size_t size) {
  // The length test comes first, so the comparisons and the size field below stay inside the
  // buffer.
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return "not a RIFF WAVE file";
  // Held in 64 bits so that adding 8 cannot wrap around. Bytes after the declared end are ignored.
  const uint64_t declared = le32(data + 4);
  if (declared + 8 > size) return "the file is shorter than it declares";
  if (declared < 4) return "not a RIFF WAVE file";  // too short to hold its own "WAVE"
  const size_t end = static_cast<size_t>(declared) + 8;
  bool format = false;
  bool audio = false;
  size_t at = 12;
  while (at + 8 <= end) {
    const uint8_t* chunk = data + at;
    const uint64_t length = le32(chunk + 4);
    // The loop condition guarantees at + 8 <= end, so the subtraction cannot underflow. With end
    // 100 and at 36, a chunk may hold up to 56 bytes.
    if (length > end - at - 8) return "a chunk runs past the end of the file";
    if (std::memcmp(chunk, "fmt ", 4) == 0) format = true;
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (length == 0) return "it holds no audio";
      audio = true;
    }
    // A length of 5 advances by 14: 8 for the header, 5 for the data and 1 for padding. A last
    // chunk lacking its pad byte is still accepted.
    at += 8 + static_cast<size_t>(length) + (length & 1);  // chunks are padded to even sizes
    if (at > end) break;
  }
  if (!format) return "it has no format chunk";
  if (!audio) return "it holds no audio";
  return {};
}

}  // namespace

ClipRef AudioClip::load_wav(const std::filesystem::path& path) {
  const std::string file = path.string();
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    log_error("Audio: cannot load '" + file + "': " + ec.message());
    return nullptr;
  }
  // Tested before the buffer is allocated.
  if (size > kMaxWavBytes) {
    log_error("Audio: cannot load '" + file + "': larger than " + std::to_string(kMaxWavBytes >> 20) + " MiB");
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::FILE* f = std::fopen(file.c_str(), "rb");
  // A short read counts as failure. An empty file passes here and is refused by check_riff().
  bool read = f && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f) std::fclose(f);
  if (!read) {
    log_error("Audio: cannot load '" + file + "': cannot be read");
    return nullptr;
  }
  return decode_wav(path.stem().string(), bytes.data(), bytes.size());
}

ClipRef AudioClip::decode_wav(std::string name, const uint8_t* bytes, size_t size) {
  // Repeated for callers that pass bytes directly; the limit also keeps size within the int that
  // SDL takes below.
  if (size > kMaxWavBytes) {
    log_error("Audio: cannot load '" + name + "': larger than " + std::to_string(kMaxWavBytes >> 20) + " MiB");
    return nullptr;
  }
  if (std::string why = check_riff(bytes, size); !why.empty()) {
    log_error("Audio: cannot load '" + name + "': " + why);
    return nullptr;
  }
  SDL_AudioSpec wav_format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  // The argument 1 makes SDL close rw, even on failure. On success data belongs to SDL and must be
  // released with SDL_FreeWAV on each way out.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav_format, &data, &length)) {
    log_error("Audio: cannot load '" + name + "': " + SDL_GetError());
    return nullptr;
  }
  if (!data || length == 0) {
    SDL_FreeWAV(data);
    log_error("Audio: cannot load '" + name + "': it holds no audio");
    return nullptr;
  }
  const int out_channels = wav_format.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  // Source and target rates are equal, so only the sample format and channel count change.
  if (SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(out_channels), wav_format.freq) < 0) {
    log_error("Audio: cannot convert '" + name + "': " + SDL_GetError());
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000 bytes
  // of 8-bit mono become 4000 bytes of float.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), data, length);
  SDL_FreeWAV(data);
  size_t out_bytes = length;
  // When no conversion is needed, the bytes are already floats in the wanted layout and length
  // stands.
  if (cvt.needed) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0) {
      log_error("Audio: cannot convert '" + name + "': " + SDL_GetError());
      return nullptr;
    }
    out_bytes = static_cast<size_t>(cvt.len_cvt);
  }
  // The division drops trailing bytes that do not fill a whole float.
  std::vector<float> samples(out_bytes / sizeof(float));
  if (samples.size() < static_cast<size_t>(out_channels)) {  // not one whole sample frame
    log_error("Audio: cannot load '" + name + "': it holds no audio");
    return nullptr;
  }
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  // Float files can hold anything: the mixer gets numbers in -1..1 only.
  for (float& v : samples) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  return create(std::move(name), out_channels, wav_format.freq, std::move(samples));
}

}  // namespace engine
