/*
 * Computes sample buffers and wraps each in a new AudioClip, leaving the input clips unchanged.
 * tone, noise and silence generate mono samples from a length in seconds, while envelope and gain
 * rework a copy of a clip's samples. mix and concat both reduce their input to layers with a start
 * in whole frames, which mix_frames then sums.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

size_t frames_for(float seconds, int sample_rate) {
  if (!(seconds > 0.0f) || sample_rate <= 0) return 0;
  // Rounds because a float duration can fall just below the intended value: 0.7f s at 1000 Hz is
  // 699.99999 frames, which truncation would make 699.
  return static_cast<size_t>(std::lround(static_cast<double>(seconds) * sample_rate));
}

float clip1(float v) { return std::clamp(v, -1.0f, 1.0f); }

float wave_at(Wave wave, double phase) {  // phase in 0..1
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    // Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    case Wave::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
  }
  return 0.0f;
}

// Borrows its clip by raw pointer, so the caller's references must last until mix_frames returns.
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
    // The first layer sets the rate that the others must match; 0 means no layer has been seen
    // yet.
    if (rate == 0) rate = l.clip->sample_rate();
    if (l.clip->sample_rate() != rate) {
      log_error("Audio: cannot mix '" + name + "': clips of different sample rates");
      return nullptr;
    }
    if (l.clip->channels() == 2) channels = 2;
    frames = std::max(frames, l.start + l.clip->frames());
  }
  // Without layers the result is an empty mono clip, not nullptr.
  if (rate == 0) rate = kDefaultSampleRate;
  std::vector<float> out(frames * static_cast<size_t>(channels), 0.0f);
  for (const FrameLayer& l : layers)
    for (size_t f = 0; f < l.clip->frames(); ++f)
      for (int c = 0; c < channels; ++c) out[(l.start + f) * channels + c] += l.clip->sample(f, c) * l.gain;
  // Clipping waits until every layer is in, so the order of layers does not matter: 0.8 + 0.7 -
  // 0.6 ends at 0.9, while clipping at each step would give 0.4.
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
    // Dividing by n - 1 puts the last frame exactly on the end frequency: 440 to 880 over three
    // frames gives 440, 660, 880. A single frame would divide by zero, hence the test.
    const double f = n > 1 ? f0 + (f1 - f0) * static_cast<double>(i) / static_cast<double>(n - 1) : f0;
    // The phase is accumulated rather than computed from the time, so the wave stays continuous
    // while the frequency changes.
    phase += f / sample_rate;
    phase -= std::floor(phase);
  }
  return AudioClip::create(std::move(name), 1, sample_rate, std::move(out));
}

ClipRef noise(std::string name, float seconds, float amplitude, uint32_t seed, float smoothing, int sample_rate) {
  if (sample_rate <= 0) sample_rate = kDefaultSampleRate;
  const size_t n = frames_for(seconds, sample_rate);
  // The cap below 1 keeps the divisor in makeup above zero.
  const float s = std::clamp(smoothing, 0.0f, 0.999f);
  // A one-pole low-pass lowers the level of white noise by sqrt((1-s)/(1+s)); make it up.
  const float makeup = std::sqrt((1.0f + s) / (1.0f - s));
  const float amp = std::clamp(amplitude, 0.0f, 1.0f);
  // The xorshift steps below would stay at zero for ever, so seed 0 is replaced by a fixed nonzero
  // value.
  uint32_t x = seed ? seed : 0x9e3779b9u;
  float y = 0.0f;
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
    y = y * s + white * (1.0f - s);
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
  // Limited to the clip's length, so an overlong release fades from the first frame instead of
  // starting partway down.
  const double release = std::min<double>(std::max(0.0f, env.release), total);
  std::vector<float> out = clip.samples();
  const int ch = clip.channels();
  for (size_t f = 0; f < clip.frames(); ++f) {
    const double t = static_cast<double>(f) / rate;
    double level = sustain;
    // t is never negative, so a zero attack or decay skips its branch and neither division meets
    // zero.
    if (t < attack) {
      level = t / attack;
    } else if (t < attack + decay) {
      level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    }
    // Scales whatever level the earlier stages gave, so a release may overlap attack or decay. In
    // a 1 s clip with sustain 0.8 and release 0.25, t = 0.9 gives 0.8 * 0.1 / 0.25 = 0.32.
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
    // A negative start counts as 0, as frames_for returns 0 for it.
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
    // Adding up whole frames rather than seconds leaves no rounding gap or overlap between clips.
    at += c->frames();
  }
  return mix_frames(std::move(name), frame_layers);
}

}  // namespace engine::synth
