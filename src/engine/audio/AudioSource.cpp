/*
 * Starts, stops and seeks a source's voices, while the mixer advances them. Each start adds a
 * voice, registers through track(), then runs on_start. Stopping only clears the voices; the mixer
 * drops the source on its next advance.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
bool can_play(const AudioSource& s, const char* what) {
  if (s.enabled() && s.game_object().active_in_hierarchy()) return true;
  log_warning(std::string("Audio: ") + what + " on the disabled audio source of '" + s.name() + "' ignored");
  return false;
}
}  // namespace

void AudioSource::play() {
  if (!clip) return;
  if (!can_play(*this, "play")) return;
  main_ = Voice{clip, 0.0, 1.0f, true};
  paused_ = false;
  track();
  if (on_start) {
    const ClipRef started = clip;  // the callback may change `clip`
    on_start(started);
  }
}

void AudioSource::play_one_shot(const ClipRef& c, float volume_scale) {
  if (!c) {
    log_warning("Audio: play_one_shot without a clip on '" + name() + "'");
    return;
  }
  if (!can_play(*this, "play_one_shot")) return;
  // Leaves paused_ alone, unlike play(), so a shot added to a paused source waits for unpause().
  shots_.push_back(Voice{c, 0.0, std::max(0.0f, volume_scale), true});
  track();
  if (on_start) {
    // `c` may refer to a member the callback reassigns, such as `clip`.
    const ClipRef started = c;
    on_start(started);
  }
}

void AudioSource::stop() {
  main_ = Voice{};
  shots_.clear();
  paused_ = false;
}

void AudioSource::pause() { paused_ = true; }
void AudioSource::unpause() { paused_ = false; }

float AudioSource::time() const {
  if (!main_.active) return 0.0f;
  return static_cast<float>(main_.position / main_.clip->sample_rate());
}

void AudioSource::set_time(float seconds) {
  if (!main_.active) return;
  const double at = static_cast<double>(seconds) * main_.clip->sample_rate();
  // Seeking to 5 s in a 2 s clip at 44100 Hz clamps 220500 to 88200, where the next unpaused mix
  // wraps a looping voice and ends others.
  main_.position = std::clamp(at, 0.0, static_cast<double>(main_.clip->frames()));
}

void AudioSource::on_enable() {
  if (play_on_awake && clip) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::track() {
  // A second list entry would advance the voices twice per frame.
  if (tracked_) return;
  tracked_ = true;
  occlusion_fresh_ = true;
  world().service<AudioMixer>().track(*this);
}

}  // namespace engine
