/*
 * Mixes the voices of all tracked sources into one stereo buffer per frame and hands it to the
 * output. end_frame passes unscaled time to advance, which walks the source list, mixing voices
 * when the output has a sample rate and only moving their positions when it has none. Sources join
 * the list through track when they start a voice. advance drops those left without voices and
 * clears their tracked_ flag, so a later play can add them again.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

namespace {

class NullAudioOutput final : public AudioOutput {
 public:
  int sample_rate() const override { return 0; }
  void write(const float*, int) override {}
  const char* name() const override { return "null"; }
};

struct Gains {
  float left;
  float right;
};

// Advances `v` by `clip_frames` frames of its clip without producing samples.
void skip_voice(AudioSource::Voice& v, double clip_frames, bool loop) {
  const double n = static_cast<double>(v.clip->frames());
  v.position += clip_frames;
  if (v.position < n) return;
  if (loop && n > 0.0) {
    // A long frame can pass the end of a short clip several times, so the remainder is taken:
    // position 250 in a 100-frame clip becomes 50.
    v.position = std::fmod(v.position, n);
  } else {
    v.active = false;
  }
}

// Adds `frames` output frames of `v` into `out` (interleaved stereo), `step` clip frames per
// output frame, with linear interpolation between clip frames.
void mix_voice(AudioSource::Voice& v, float* out, int frames, double step, bool loop, Gains g) {
  const AudioClip& clip = *v.clip;
  const size_t n = clip.frames();
  const double end = static_cast<double>(n);
  for (int i = 0; i < frames; ++i) {
    // Checked before any sample is read, because set_time can leave the position exactly at the
    // clip's end.
    if (v.position >= end) {
      if (!loop || n == 0) {
        v.active = false;
        return;
      }
      v.position = std::fmod(v.position, end);
    }
    const size_t f = static_cast<size_t>(v.position);
    const float t = static_cast<float>(v.position - static_cast<double>(f));
    // A looping voice blends its last frame into frame 0, which avoids a jump at the seam.
    // Position 2.25 gives f = 2 and t = 0.25: three quarters of frame 2 plus one quarter of frame
    // 3.
    const size_t next = f + 1 < n ? f + 1 : (loop ? 0 : n);
    const float l = clip.sample(f, 0) + (clip.sample(next, 0) - clip.sample(f, 0)) * t;
    const float r = clip.sample(f, 1) + (clip.sample(next, 1) - clip.sample(f, 1)) * t;
    out[2 * i] += l * g.left;
    out[2 * i + 1] += r * g.right;
    v.position += step;
  }
  // Settles a voice that ended on the last output frame now, so it does not count as sounding
  // until the next advance.
  if (v.position >= end) {
    if (loop && n > 0) {
      v.position = std::fmod(v.position, end);
    } else {
      v.active = false;
    }
  }
}

}  // namespace

std::unique_ptr<AudioOutput> make_null_audio_output() { return std::make_unique<NullAudioOutput>(); }

AudioMixer::AudioMixer(World& world) : Service(world) {
  if (!world.options().headless) output_ = make_sdl_audio_output();
  if (!output_) output_ = make_null_audio_output();
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::set_output(std::unique_ptr<AudioOutput> output) {
  output_ = output ? std::move(output) : make_null_audio_output();
  // The carry is a fraction of a frame at the old output's rate, so it means nothing to the new
  // one.
  frame_carry_ = 0.0;
}

int AudioMixer::sounding_sources() const {
  int n = 0;
  // stop() empties a source without taking it off the list, so the voices have to be checked here.
  for (const Ref<AudioSource>& r : sources_)
    if (const AudioSource* s = r.get(); s && s->voice_count() > 0) ++n;
  return n;
}

void AudioMixer::track(AudioSource& source) { sources_.emplace_back(source); }

void AudioMixer::end_frame() { advance(world().unscaled_dt()); }

void AudioMixer::advance(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0.0f)) return;
  const int rate = output_->sample_rate();
  int frames = 0;
  if (rate > 0) {
    // Carrying the fraction keeps the sound in step with time. At 48000 Hz, frames of 0.01001 s
    // need 480.48 samples per channel, so the first two calls yield 480 and the third 481.
    const double exact = static_cast<double>(seconds) * rate + frame_carry_;
    frames = static_cast<int>(exact);
    frame_carry_ = exact - frames;
    buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  }
  const float listener_volume = AudioListener::volume();
  const bool listener_paused = AudioListener::paused();

  // Nothing below calls game code, so the list cannot change during the walk.
  size_t keep = 0;
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i].get();
    if (!s) continue;
    // A held source skips mixing but keeps its voices, so it stays on the list and resumes from
    // the same position.
    const bool held = s->paused_ || (listener_paused && !s->ignore_listener_pause);
    if (!held) {
      const double pitch = std::clamp(s->pitch, 0.0f, 3.0f);
      const float base = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * listener_volume;
      const float pan = std::clamp(s->pan, -1.0f, 1.0f);
      // Panning only lowers the opposite side: pan 0.5 gives left 0.5 and right 1, and the centre
      // leaves both at 1.
      const Gains pan_gains{pan > 0.0f ? 1.0f - pan : 1.0f, pan < 0.0f ? 1.0f + pan : 1.0f};
      auto run = [&](AudioSource::Voice& v, bool loop) {
        const double clip_rate = v.clip->sample_rate();
        if (rate > 0) {
          const float g = base * v.volume_scale;
          mix_voice(v, buffer_.data(), frames, clip_rate * pitch / rate, loop,
                    Gains{g * pan_gains.left, g * pan_gains.right});
        } else {
          skip_voice(v, static_cast<double>(seconds) * clip_rate * pitch, loop);
        }
      };
      if (s->main_.active) {
        run(s->main_, s->loop);
        if (!s->main_.active) s->main_ = AudioSource::Voice{};
      }
      for (AudioSource::Voice& v : s->shots_) run(v, false);
      std::erase_if(s->shots_, [](const AudioSource::Voice& v) { return !v.active; });
    }
    if (s->voice_count() == 0) {
      s->tracked_ = false;
      continue;
    }
    // Compacts the list in place; keep never passes i, so no unvisited entry is overwritten.
    sources_[keep++] = sources_[i];
  }
  sources_.resize(keep);

  if (rate > 0 && frames > 0) {
    // Clamped once after all voices are summed, since several loud ones together can leave the
    // -1..1 range the output is promised.
    for (float& v : buffer_) v = std::clamp(v, -1.0f, 1.0f);
    output_->write(buffer_.data(), frames);
  }
}

}  // namespace engine
