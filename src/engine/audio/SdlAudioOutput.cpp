#include <SDL.h>
#include <dlfcn.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Queues each frame's mix on the device. The queue is kept between a small floor (topped up
// with silence, so the jitter of frame times does not starve the device) and a ceiling
// (dropped, so latency cannot build up).
class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput(SDL_AudioDeviceID device, int rate) : device_(device), rate_(rate) {}
  ~SdlAudioOutput() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int sample_rate() const override { return rate_; }
  const char* name() const override { return "sdl"; }

  void write(const float* stereo, int frames) override {
    constexpr Uint32 kFrameBytes = 2 * sizeof(float);
    const Uint32 floor_frames = static_cast<Uint32>(rate_ / 25);    // 40 ms
    const Uint32 ceiling_frames = static_cast<Uint32>(rate_ / 4);   // 250 ms
    Uint32 queued = SDL_GetQueuedAudioSize(device_) / kFrameBytes;
    if (queued > ceiling_frames) {
      SDL_ClearQueuedAudio(device_);
      queued = 0;
    }
    if (queued < floor_frames) {
      silence_.assign(static_cast<size_t>(floor_frames - queued) * 2, 0.0f);
      SDL_QueueAudio(device_, silence_.data(), static_cast<Uint32>(silence_.size() * sizeof(float)));
    }
    SDL_QueueAudio(device_, stereo, static_cast<Uint32>(frames) * kFrameBytes);
  }

 private:
  SDL_AudioDeviceID device_;
  int rate_;
  std::vector<float> silence_;
};

// While it lives, ALSA's own error lines are not printed. Opening the device on a machine without
// a sound card makes ALSA write a screen of raw lines to stderr before SDL reports the failure,
// which we log in our own words instead. libasound is the one SDL loads (same soname), looked up
// at run time so that the game neither links it nor needs it; without it this does nothing.
// The default handler is back once the device is open, for faults while it plays.
class QuietAlsa {
 public:
  QuietAlsa() {
    lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib_) set_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (set_) set_(&ignore);
  }
  ~QuietAlsa() {
    if (set_) set_(nullptr);
    if (lib_) dlclose(lib_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void ignore(const char*, int, const char*, int, const char*, ...) {}
  void* lib_ = nullptr;
  SetHandler set_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioOutput> make_sdl_audio_output() {
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_warning(std::string("Audio: no sound device (") + SDL_GetError() + "); sound is off");
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kDefaultSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // queued audio
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts our float stereo to whatever the device takes.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    log_warning(std::string("Audio: no sound device (") + SDL_GetError() + "); sound is off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::make_unique<SdlAudioOutput>(device, want.freq);
}

}  // namespace engine
