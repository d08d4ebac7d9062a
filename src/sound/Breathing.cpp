/*
 * Counts down frame time and, at zero, plays the next clip in turn as a one-shot on the source
 * added in awake.
 */
#include "sound/Breathing.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

using namespace engine;

void Breathing::awake() {
  AudioSource& s = game_object().add_component<AudioSource>();
  s.spatial_blend = 1.0f;
  s.bus = AudioBus::Voices;
  s.min_distance = 1.5f;
  s.max_distance = 14.0f;
  s.placed_offset = mouth;
  source_ = s;
}

void Breathing::update() {
  if (breaths.empty()) return;
  const float wait = hurried && hurried() ? hurried_interval : interval;
  // Caps what is left: with 2.5 s to go, a switch to hurried cuts it to 1.1 s.
  until_next_ = std::min(until_next_, wait);  // starting to hunt pants at once
  until_next_ -= Time::dt();
  if (until_next_ > 0.0f) return;
  until_next_ = wait;
  AudioSource* s = source_.get();
  const ClipRef& clip = breaths[static_cast<size_t>(count_) % breaths.size()];
  if (s && clip) {
    s->play_one_shot(clip, volume);
    ++count_;
  }
}
