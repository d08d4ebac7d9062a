#include "sound/BoatEngine.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

using namespace engine;

void BoatEngine::awake() {
  for (Ref<AudioSource>* r : {&startSource, &runSource}) {
    if (*r) continue;
    AudioSource& s = game_object().add_component<AudioSource>();
    s.spatial_blend = 1.0f;
    s.min_distance = 4.0f;
    s.max_distance = 80.0f;
    *r = s;
  }
}

void BoatEngine::late_update() {
  AudioSource* starter = startSource.get();
  AudioSource* loop = runSource.get();
  if (!starter || !loop) return;
  const bool now = running && running();
  const float dt = Time::unscaled_dt();
  if (now && !on_) {
    on_ = true;
    looping_ = false;
    starter->volume = volume;
    if (start) starter->play_one_shot(start);
    until_loop_ = start ? std::max(0.0f, start->length() - kRunAfter) : 0.0f;
  } else if (!now && on_) {
    on_ = false;
    looping_ = false;
    loop->stop();
    return;
  }
  if (!on_ || !run) return;
  if (!looping_) {
    until_loop_ -= dt;
    // The loop starts in the frame whose mix reaches its time (a frame early at most).
    if (until_loop_ > dt) return;
    looping_ = true;
    looped_ = 0.0f;
    loop->clip = run;
    loop->loop = true;
    loop->play();
  } else {
    looped_ += dt;
  }
  // Faded in across the overlap, linear in level, as the start's own tail falls.
  loop->volume = volume * std::min(1.0f, (looped_ + dt) / kRunAfter);
}
