/*
 * Each update finds the nearest threat, converts its distance to a beat interval and counts down
 * to the next one-shot on the source made in awake.
 */
#include "sound/Heartbeat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"

using namespace engine;

float Heartbeat::IntervalAt(float distance) {
  // Written as a negation so that NaN gives no beat either, as does the infinity NearestThreat
  // returns when nobody qualifies.
  if (!(distance <= kStartDistance)) return 0.0f;
  if (distance <= kFastDistance) return kFastInterval;
  // At 7.5 m, t is 0.5 and the interval 0.70 s.
  const float t = (distance - kFastDistance) / (kStartDistance - kFastDistance);
  return kFastInterval + (kSlowInterval - kFastInterval) * t;
}

float Heartbeat::NearestThreat() const {
  float nearest = std::numeric_limits<float>::infinity();
  const Vec3 me = game_object().transform().position();
  for (const Ref<GameObject>& r : villains) {
    const GameObject* v = r.get();
    if (!v || !v->active_in_hierarchy()) continue;
    if (hunting && !hunting(*v)) continue;
    nearest = std::min(nearest, glm::length(v->transform().position() - me));
  }
  return nearest;
}

void Heartbeat::awake() {
  AudioSource& s = game_object().add_component<AudioSource>();
  s.bus = AudioBus::Effects;
  source_ = s;
}

void Heartbeat::update() {
  const float interval = IntervalAt(NearestThreat());
  if (interval <= 0.0f) {
    until_next_ = 0.0f;  // the first beat comes at once when a threat appears
    return;
  }
  // A closer villain shortens the wait at once, not only from the next beat.
  until_next_ = std::min(until_next_, interval);
  until_next_ -= Time::unscaled_dt();
  if (until_next_ > 0.0f) return;
  // Adding keeps the overshoot, so the rhythm does not drift: -0.006 plus 0.45 waits 0.444 s.
  // After a very long frame the wait restarts whole.
  until_next_ += interval;
  if (until_next_ < 0.0f) until_next_ = interval;
  if (AudioSource* s = source_.get(); s && beat) {
    s->play_one_shot(beat, 1.0f);
    ++beats_;
  }
}
