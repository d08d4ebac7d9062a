#pragma once
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

// A body's breathing, heard from where it is: one of `breaths` (in turn) every `interval`
// seconds, every `hurried_interval` while `hurried` says so (a villain on the hunt pants), on a
// placed audio source of its own on the voices bus. Only while the object is active.
class Breathing : public engine::Behaviour {
 public:
  std::vector<engine::ClipRef> breaths;
  float interval = 3.2f;
  float hurried_interval = 1.1f;
  float volume = 0.6f;
  std::function<bool()> hurried;
  engine::Vec3 mouth{0.0f};  // where the breath comes from, metres from the object's origin

  int Breaths() const { return count_; }
  engine::AudioSource* Source() const { return source_.get(); }

  void awake() override;
  void update() override;

 private:
  engine::Ref<engine::AudioSource> source_;
  float until_next_ = 0.5f;
  int count_ = 0;
};
