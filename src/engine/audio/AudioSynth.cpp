/*
 * Computes sound clips sample by sample and hands each finished vector to AudioClip::create. The
 * generators fill new mono buffers, while the processors copy an existing clip's interleaved
 * samples and leave the source untouched. mix() and concat() both turn their input into frame
 * offsets for one summing routine, and the three filters share one per-channel loop. voice() is
 * the longest chain: buzz, filters, mix, normalisation, then envelope. Random state lives in local
 * variables, so a given seed repeats its clip.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

size_t frames_for(float seconds, int sample_rate) {
  // Written as a negated test so that NaN counts as no length, just like zero and negative
  // durations.
  if (!(seconds > 0.0f) || sample_rate <= 0) return 0;
  return static_cast<size_t>(std::lround(static_cast<double>(seconds) * sample_rate));
}

float clip1(float v) { return std::clamp(v, -1.0f, 1.0f); }

float wave_at(Wave wave, double phase) {  // phase in 0..1
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    // Starts at its peak: phase 0 gives 1, phase 0.25 gives 0 and phase 0.5 gives -1.
    case Wave::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
  }
  return 0.0f;
}

// A layer already placed in whole frames. The clip pointer does not own, so the caller's
// references must outlive the mix.
struct FrameLayer {
  const AudioClip* clip;
  float gain;
  size_t start;
};

ClipRef mix_frames(std::string name, const std::vector<FrameLayer>& layers) {
  int rate = 0;
  int channels = 1;
  size_t frames = 0;
  for (const FrameLayer& l : layers) {
    if (rate == 0) rate = l.clip->sample_rate();
    if (l.clip->sample_rate() != rate) {
      log_error("Audio: cannot mix '" + name + "': clips of different sample rates");
      return nullptr;
    }
    if (l.clip->channels() == 2) channels = 2;
    frames = std::max(frames, l.start + l.clip->frames());
  }
  if (rate == 0) rate = kDefaultSampleRate;
  std::vector<float> out(frames * static_cast<size_t>(channels), 0.0f);
  for (const FrameLayer& l : layers)
    for (size_t f = 0; f < l.clip->frames(); ++f)
      for (int c = 0; c < channels; ++c) out[(l.start + f) * channels + c] += l.clip->sample(f, c) * l.gain;
  // Clipped only after all layers are in: 0.8 + 0.7 - 0.6 gives 0.9, where clipping along the way
  // would give 0.4.
  for (float& s : out) s = clip1(s);
  return AudioClip::create(std::move(name), channels, rate, std::move(out));
}

}  // namespace

ClipRef tone(std::string name, const ToneDesc& desc, int sample_rate) {
  if (sample_rate <= 0) sample_rate = kDefaultSampleRate;
  const size_t n = frames_for(desc.seconds, sample_rate);
  const double f0 = desc.frequency;
  const double f1 = desc.end_frequency > 0.0f ? desc.end_frequency : desc.frequency;
  const float amp = std::clamp(desc.amplitude, 0.0f, 1.0f);
  std::vector<float> out(n);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    out[i] = amp * wave_at(desc.wave, phase);
    const double f = n > 1 ? f0 + (f1 - f0) * static_cast<double>(i) / static_cast<double>(n - 1) : f0;
    // Adding up phase step by step keeps the wave continuous while the pitch moves. At 48000 Hz,
    // 480 Hz advances it by 0.01 a sample; dropping the whole part keeps it in the 0..1 that
    // wave_at() expects.
    phase += f / sample_rate;
    phase -= std::floor(phase);
  }
  return AudioClip::create(std::move(name), 1, sample_rate, std::move(out));
}

ClipRef noise(std::string name, float seconds, float amplitude, uint32_t seed, float smoothing, int sample_rate) {
  if (sample_rate <= 0) sample_rate = kDefaultSampleRate;
  const size_t n = frames_for(seconds, sample_rate);
  // Stopping at 0.999 keeps 1 - s above zero, which the make-up gain divides by. At 0.95 that gain
  // is the root of 39, about 6.2.
  const float s = std::clamp(smoothing, 0.0f, 0.999f);
  // A one-pole low-pass lowers the level of white noise by sqrt((1-s)/(1+s)); make it up.
  const float makeup = std::sqrt((1.0f + s) / (1.0f - s));
  const float amp = std::clamp(amplitude, 0.0f, 1.0f);
  // The xorshift steps below turn zero into zero forever, so a zero seed is replaced.
  uint32_t x = seed ? seed : 0x9e3779b9u;
  float y = 0.0f;
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
    y = y * s + white * (1.0f - s);
    // Clipping before the amplitude is applied bounds the output by amp, however far the make-up
    // gain pushes a peak.
    out[i] = clip1(y * makeup) * amp;
  }
  return AudioClip::create(std::move(name), 1, sample_rate, std::move(out));
}

ClipRef silence(std::string name, float seconds, int sample_rate) {
  if (sample_rate <= 0) sample_rate = kDefaultSampleRate;
  return AudioClip::create(std::move(name), 1, sample_rate, std::vector<float>(frames_for(seconds, sample_rate)));
}

ClipRef envelope(const AudioClip& clip, const Envelope& env) {
  const double rate = clip.sample_rate();
  const double total = static_cast<double>(clip.frames()) / rate;
  const double attack = std::max(0.0f, env.attack);
  const double decay = std::max(0.0f, env.decay);
  const double sustain = std::clamp(env.sustain, 0.0f, 1.0f);
  const double release = std::min<double>(std::max(0.0f, env.release), total);
  std::vector<float> out = clip.samples();
  const int ch = clip.channels();
  for (size_t f = 0; f < clip.frames(); ++f) {
    const double t = static_cast<double>(f) / rate;
    double level = sustain;
    // Zero attack or decay makes its test false, so neither division below sees a zero.
    if (t < attack) {
      level = t / attack;
    } else if (t < attack + decay) {
      level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    }
    // The release scales whatever level the earlier stages gave, so it may overlap them. In a 1 s
    // clip with a 0.1 s release, t = 0.95 halves the level.
    if (release > 0.0 && t > total - release) level *= (total - t) / release;
    for (int c = 0; c < ch; ++c) out[f * ch + c] *= static_cast<float>(std::clamp(level, 0.0, 1.0));
  }
  return AudioClip::create(clip.name(), ch, clip.sample_rate(), std::move(out));
}

ClipRef gain(const AudioClip& clip, float factor) {
  std::vector<float> out = clip.samples();
  for (float& s : out) s = clip1(s * factor);
  return AudioClip::create(clip.name(), clip.channels(), clip.sample_rate(), std::move(out));
}

ClipRef mix(std::string name, const std::vector<Layer>& layers) {
  std::vector<FrameLayer> frame_layers;
  for (const Layer& l : layers) {
    if (!l.clip) continue;
    frame_layers.push_back({l.clip.get(), l.gain, frames_for(l.start_seconds, l.clip->sample_rate())});
  }
  return mix_frames(std::move(name), frame_layers);
}

ClipRef concat(std::string name, const std::vector<ClipRef>& clips) {
  std::vector<FrameLayer> frame_layers;
  size_t at = 0;
  for (const ClipRef& c : clips) {
    if (!c) continue;
    frame_layers.push_back({c.get(), 1.0f, at});
    at += c->frames();
  }
  return mix_frames(std::move(name), frame_layers);
}

namespace {

uint32_t next_random(uint32_t& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}
float random_unit(uint32_t& x) { return static_cast<float>(next_random(x)) / 4294967296.0f; }  // 0..1

// Runs `step(input, channel) -> output` over every sample, per channel in order.
template <class Step>
ClipRef filtered(const AudioClip& clip, Step make_step) {
  const int ch = clip.channels();
  std::vector<float> out = clip.samples();
  for (int c = 0; c < ch; ++c) {
    // A new step for each channel gives it its own filter memory; sharing one would leak the left
    // channel's tail into the right.
    auto step = make_step();
    for (size_t f = 0; f < clip.frames(); ++f) {
      float& v = out[f * ch + c];
      v = clip1(step(v));
    }
  }
  return AudioClip::create(clip.name(), ch, clip.sample_rate(), std::move(out));
}

// Keeps a cutoff below half the sample rate with some margin: at 48000 Hz the top is 21600.
float nyquist_safe(float hz, int rate) { return std::clamp(hz, 1.0f, 0.45f * static_cast<float>(rate)); }

}  // namespace

ClipRef lowpass(const AudioClip& clip, float hz) {
  // Smoothing factor of the one-pole filter: 1000 Hz at 48000 Hz gives 1 - exp(-0.131), about
  // 0.12, so y moves 12% of the way to each new input.
  const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * nyquist_safe(hz, clip.sample_rate()) / clip.sample_rate());
  return filtered(clip, [a] {
    return [a, y = 0.0f](float x) mutable { return y += a * (x - y); };
  });
}

ClipRef highpass(const AudioClip& clip, float hz) {
  const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * nyquist_safe(hz, clip.sample_rate()) / clip.sample_rate());
  return filtered(clip, [a] {
    return [a, y = 0.0f](float x) mutable {
      y += a * (x - y);
      return x - y;
    };
  });
}

ClipRef bandpass(const AudioClip& clip, float hz, float q) {
  // The constant-peak band-pass of the usual biquad cookbook.
  const double w = kTwoPi * nyquist_safe(hz, clip.sample_rate()) / clip.sample_rate();
  const double alpha = std::sin(w) / (2.0 * std::max(0.1f, q));
  const double a0 = 1.0 + alpha;
  const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
  return filtered(clip, [=] {
    return [=, x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0](float x) mutable {
      // The x1 coefficient is zero in this filter, so x1 is kept only to become x2. The state
      // holds unclipped values; filtered() clips just the result.
      const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      return static_cast<float>(y);
    };
  });
}

ClipRef clicks(std::string name, float rate_hz, float end_rate_hz, float seconds, float jitter, uint32_t seed,
               int sample_rate) {
  if (sample_rate <= 0) sample_rate = kDefaultSampleRate;
  const size_t n = frames_for(seconds, sample_rate);
  const float j = std::clamp(jitter, 0.0f, 1.0f);
  uint32_t x = seed ? seed : 0x9e3779b9u;
  std::vector<float> out(n);
  double next = 0.0;
  while (next < static_cast<double>(n)) {
    const size_t i = static_cast<size_t>(next);
    out[i] = 1.0f - j * random_unit(x);
    const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    // The floor of 0.5 clicks a second keeps the gap finite and positive even if the sweep reaches
    // zero or below.
    const double rate = std::max(0.5, rate_hz + (end_rate_hz - rate_hz) * t);
    // The gap varies by half of j either way: 10 clicks a second at 48000 Hz with j = 0.3 gives
    // 4080 to 5520 samples.
    next += sample_rate / rate * (1.0 + j * (random_unit(x) - 0.5));
  }
  return AudioClip::create(std::move(name), 1, sample_rate, std::move(out));
}

ClipRef voice(std::string name, const VoiceDesc& d, const Envelope& env, int sample_rate) {
  if (sample_rate <= 0) sample_rate = kDefaultSampleRate;
  const size_t n = frames_for(d.seconds, sample_rate);
  const double p0 = std::max(20.0f, d.pitch);
  const double p1 = d.end_pitch > 0.0f ? std::max(20.0f, d.end_pitch) : p0;
  const float breath = std::clamp(d.breath, 0.0f, 1.0f);
  const float rasp = std::clamp(d.rasp, 0.0f, 1.0f);
  uint32_t x = d.seed ? d.seed : 0x9e3779b9u;
  std::vector<float> buzz(n);
  double phase = 0.0;
  float pulse_gain = 1.0f;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    const double glide = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    const double f = (p0 + (p1 - p0) * glide) * (1.0 + d.vibrato_depth * std::sin(kTwoPi * d.vibrato_hz * t));
    // A falling saw is close to the glottis's sharp closing; a rough voice has pulses of uneven height.
    const float saw = static_cast<float>(1.0 - 2.0 * phase);
    const float white = random_unit(x) * 2.0f - 1.0f;
    buzz[i] = (1.0f - breath) * saw * pulse_gain + breath * white;
    phase += f / sample_rate;
    // A new height is drawn only when the phase wraps, so one pulse keeps one gain from start to
    // end.
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      pulse_gain = 1.0f - rasp * random_unit(x);
    }
  }
  ClipRef raw = AudioClip::create("buzz", 1, sample_rate, std::move(buzz));
  ClipRef f1 = bandpass(*raw, d.formant1, 5.0f);
  ClipRef f2 = bandpass(*raw, d.formant2, 7.0f);
  ClipRef body = lowpass(*raw, d.formant1 * 0.6f);
  ClipRef sum = mix(name, {{f1, 0.4f}, {f2, 0.25f}, {body, 0.15f}});
  // Normalising comes before the envelope, so the attack and release shape a sound of known peak
  // instead of being scaled back up.
  ClipRef shaped = envelope(*normalized(*sum, std::clamp(d.amplitude, 0.0f, 1.0f)), env);
  return AudioClip::create(std::move(name), 1, sample_rate, shaped->samples());
}

ClipRef looped(const AudioClip& clip, float seconds, float crossfade) {
  const int ch = clip.channels();
  const size_t n = frames_for(seconds, clip.sample_rate());
  // A fade no longer than the loop means the faded tail never wraps round onto itself.
  const size_t fade = std::min(n, frames_for(crossfade, clip.sample_rate()));
  std::vector<float> out(n * ch, 0.0f);
  for (size_t f = 0; f < n; ++f)
    for (int c = 0; c < ch; ++c) out[f * ch + c] = clip.sample(f, c);
  if (n > 0)
    for (size_t f = n; f < clip.frames(); ++f) {
      // Without a crossfade a tail longer than the loop wraps repeatedly: with n = 100, frame 250
      // lands on 50.
      const size_t at = (f - n) % n;
      for (int c = 0; c < ch; ++c) {
        float& o = out[at * ch + c];
        if (fade > 0) {
          if (f - n >= fade) break;
          // Equal power: the running-over tail fades out as the clip's own start fades in.
          const double w = static_cast<double>(f - n) / static_cast<double>(fade);
          // At w = 0 only the tail is heard, so the loop's first frame follows on from its last
          // one. At w = 0.5 both weights are about 0.707, and their squares add up to 1.
          o = clip1(static_cast<float>(o * std::sin(w * kTwoPi / 4.0) + clip.sample(f, c) * std::cos(w * kTwoPi / 4.0)));
        } else {
          o = clip1(o + clip.sample(f, c));
        }
      }
    }
  return AudioClip::create(clip.name(), ch, clip.sample_rate(), std::move(out));
}

float peak(const AudioClip& clip) {
  float p = 0.0f;
  for (float v : clip.samples()) p = std::max(p, std::abs(v));
  return p;
}

ClipRef normalized(const AudioClip& clip, float level) {
  const float p = peak(clip);
  // Silence has no peak to scale by; returning a copy avoids dividing by zero.
  if (p <= 0.0f) return AudioClip::create(clip.name(), clip.channels(), clip.sample_rate(), clip.samples());
  return gain(clip, std::clamp(level, 0.0f, 1.0f) / p);
}

}  // namespace engine::synth
