#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

// Footsteps of a walking body, heard from where it walks: every `stride` metres of horizontal
// travel one of `steps` plays (in turn, at a slightly varied pitch) on a placed audio source of
// its own on the object. Travel is measured from the object's position each frame, so it works
// for nav agents, controllers and scripted moves alike; a jump of more than kTeleport metres in
// one frame (a respawn) makes no step.
class PlacedFootsteps : public engine::Behaviour {
 public:
  static constexpr float kTeleport = 2.0f;

  std::vector<engine::ClipRef> steps;
  float stride = 0.75f;       // metres between two steps
  float volume = 1.0f;
  float min_distance = 2.0f;  // placed-sound distances of the steps
  float max_distance = 25.0f;

  int Steps() const { return count_; }
  engine::AudioSource* Source() const { return source_.get(); }

  void awake() override;
  void update() override;

 private:
  engine::Ref<engine::AudioSource> source_;
  engine::Vec3 last_{0.0f};
  bool have_last_ = false;
  float travelled_ = 0.0f;
  int count_ = 0;
};
