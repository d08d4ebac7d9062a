#pragma once
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

// The player's heartbeat: silent while no villain that is after the player is near, it starts
// when one is within kStartDistance and beats faster as it closes in, at its quickest within
// kFastDistance. Lives on the player's object and plays on an audio source of its own, flat
// (it is inside the player's head), on the effects bus.
class Heartbeat : public engine::Behaviour {
 public:
  static constexpr float kStartDistance = 10.0f;
  static constexpr float kFastDistance = 5.0f;
  static constexpr float kSlowInterval = 0.95f;  // seconds between beats at kStartDistance
  static constexpr float kFastInterval = 0.45f;  // ... within kFastDistance

  engine::ClipRef beat;                             // one "lub-dub"
  std::vector<engine::Ref<engine::GameObject>> villains;
  // Whether a villain has seen the player and is after them; empty: every active villain is.
  std::function<bool(const engine::GameObject&)> hunting;

  // Seconds between beats for a hunting villain at `distance` (0: no beat).
  static float IntervalAt(float distance);
  // Distance to the nearest hunting villain (infinity when none).
  float NearestThreat() const;
  int Beats() const { return beats_; }

  void awake() override;
  void update() override;

 private:
  engine::Ref<engine::AudioSource> source_;
  float until_next_ = 0.0f;
  int beats_ = 0;
};
