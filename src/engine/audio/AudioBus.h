#pragma once

namespace engine {

// The mixer's buses: every source is summed into one, each bus has its own volume, and all of
// them go through the master volume and the limiter.
enum class AudioBus { Effects, Music, Voices, UI };
inline constexpr int kAudioBusCount = 4;

// How a placed sound's level falls with distance d past min_distance (m) up to max_distance (M):
// Logarithmic: m / d (-6 dB per doubling of distance); Linear: 1 - (d - m) / (M - m), reaching
// silence at max_distance.
enum class Rolloff { Logarithmic, Linear };

}  // namespace engine
