#pragma once
// Building blocks for the game's sounds, which are synthesised in code rather than recorded.
// Every helper returns a new mono clip at kDefaultSampleRate unless it says otherwise, and
// never fails for finite arguments (negative durations count as 0).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::synth {

enum class Wave { Sine, Square, Triangle, Saw };

struct ToneDesc {
  float frequency = 440.0f;     // Hz at the start
  float end_frequency = 0.0f;   // Hz at the end (a linear sweep); 0: same as `frequency`
  float seconds = 0.2f;
  float amplitude = 0.5f;       // peak, 0..1
  Wave wave = Wave::Sine;
};

// A periodic tone, optionally sweeping in pitch.
ClipRef tone(std::string name, const ToneDesc& desc, int sample_rate = kDefaultSampleRate);
// White noise; `smoothing` in 0..1 low-passes it (0: hiss, 0.95: rumble). Same seed, same clip.
ClipRef noise(std::string name, float seconds, float amplitude = 0.5f, uint32_t seed = 1, float smoothing = 0.0f,
              int sample_rate = kDefaultSampleRate);
ClipRef silence(std::string name, float seconds, int sample_rate = kDefaultSampleRate);

// Attack-decay-sustain-release shape, times in seconds, `sustain` a level in 0..1. The release
// is taken from the end of the clip, so the clip keeps its length.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.05f;
};
// A copy of `clip` (any channel count) shaped by `env`. A noise burst is noise() shaped by a
// short envelope.
ClipRef envelope(const AudioClip& clip, const Envelope& env);
// A copy of `clip` multiplied by `factor` (clipped to -1..1).
ClipRef gain(const AudioClip& clip, float factor);

// One layer of a mix: a clip, its gain and where it starts.
struct Layer {
  ClipRef clip;
  float gain = 1.0f;
  float start_seconds = 0.0f;
};
// Sums the layers (clipped to -1..1); as long as the last layer ends. All clips must share the
// sample rate; the result is stereo if any layer is. Empty layers are skipped. A rate
// mismatch logs an error and returns nullptr.
ClipRef mix(std::string name, const std::vector<Layer>& layers);
// The clips one after the other (same rules as mix()).
ClipRef concat(std::string name, const std::vector<ClipRef>& clips);

// Filters (any channel count; the clip keeps its length and name). One-pole low- and high-pass
// at `hz`, and a resonant band-pass (a biquad of quality `q`, unity gain at its centre).
ClipRef lowpass(const AudioClip& clip, float hz);
ClipRef highpass(const AudioClip& clip, float hz);
ClipRef bandpass(const AudioClip& clip, float hz, float q);

// A train of clicks whose rate sweeps from `rate_hz` to `end_rate_hz` over `seconds`, each click
// one sample of a height varied by `jitter` (0..1), the gaps too: the raw stick-slip of a creak
// or a rattle, to be coloured by a band-pass.
ClipRef clicks(std::string name, float rate_hz, float end_rate_hz, float seconds, float jitter = 0.3f,
               uint32_t seed = 1, int sample_rate = kDefaultSampleRate);

// A voiced sound: a glottal buzz gliding from `pitch` to `end_pitch` with a vibrato, through two
// formants (the vowel), with breath noise mixed in. Shaped by `env`.
struct VoiceDesc {
  float pitch = 120.0f;      // Hz at the start
  float end_pitch = 0.0f;    // Hz at the end; 0: same as `pitch`
  float seconds = 0.3f;
  float formant1 = 700.0f;   // Hz; "ah" is about 700 and 1200
  float formant2 = 1200.0f;
  float vibrato_hz = 5.0f;
  float vibrato_depth = 0.02f;  // fraction of the pitch
  float breath = 0.1f;          // 0: clean buzz, 1: whisper
  float rasp = 0.0f;            // 0..1: a rough, growling buzz (pulses of uneven height)
  float amplitude = 0.5f;
  uint32_t seed = 1;
};
ClipRef voice(std::string name, const VoiceDesc& desc, const Envelope& env, int sample_rate = kDefaultSampleRate);

// A loop of exactly `seconds` from a longer clip: what runs past the end comes round to the
// start, faded across the first `crossfade` seconds (for steady sounds such as wind: the join
// is seamless), or, with no crossfade, added to the start (for notes ringing over the bar line).
// A clip no longer than `seconds` is padded with silence.
ClipRef looped(const AudioClip& clip, float seconds, float crossfade = 0.0f);

// The peak absolute sample of a clip.
float peak(const AudioClip& clip);
// A copy scaled so that its peak is `level` (a silent clip stays silent).
ClipRef normalized(const AudioClip& clip, float level);

}  // namespace engine::synth
