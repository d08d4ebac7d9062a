/*
 * Each update ages the live lines, looks for cues whose source gained a voice, and turns the
 * audible ones into text through Line and Direction. The lines are then joined and reported if the
 * result changed. Cues, voice counts and live lines are matched by index in `cues`.
 */
#include "sound/Captions.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/SettingsStore.h"

using namespace engine;

bool Captions::Enabled() { return World::get().service<SettingsStore>().get_int(kEnabledKey, 0) != 0; }

void Captions::SetEnabled(bool enabled) { World::get().service<SettingsStore>().set_int(kEnabledKey, enabled ? 1 : 0); }

std::string Captions::Direction(Vec3 p) {
  // Horizontal distance only. For (3, 2, 0) it is 3, and a height of 2 exceeds both 1.8 and 1.5,
  // giving "above".
  const float across = std::sqrt(p.x * p.x + p.z * p.z);
  // Another storey: well above or below the ears, and more up than along.
  if (std::abs(p.y) > 1.8f && std::abs(p.y) > 0.5f * across) return p.y > 0.0f ? "above" : "below";
  if (across < 0.01f) return "ahead";
  // For (2, 0, 1) the angle is about 63 degrees, so "right".
  const float angle = std::atan2(p.x, p.z) * 57.29578f;  // 0 ahead, +90 right
  if (std::abs(angle) <= 45.0f) return "ahead";
  if (std::abs(angle) >= 135.0f) return "behind you";
  return angle < 0.0f ? "left" : "right";
}

std::string Captions::Line(const std::string& what, Vec3 p, bool placed) {
  if (!placed) return "[" + what + "]";
  const std::string where = Direction(p);
  if (where == "above" || where == "below" || where == "behind you") return "[" + what + " " + where + "]";
  return "[" + what + ", " + where + "]";
}

void Captions::update() {
  const float dt = Time::unscaled_dt();
  for (Live& l : live_) l.left -= dt;
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Live& l) { return l.left <= 0.0f; }), live_.end());
  voices_.resize(cues.size(), 0);
  const bool on = Enabled();
  AudioMixer& mixer = world().service<AudioMixer>();
  for (size_t i = 0; i < cues.size(); ++i) {
    AudioSource* s = cues[i].source.get();
    const int voices = s && s->game_object().active_in_hierarchy() ? s->voice_count() : 0;
    const bool started = voices > voices_[i];
    // Stored even while captions are off, so switching them on does not caption sounds already
    // playing.
    voices_[i] = voices;
    if (!on || !started) continue;
    const Transform& t = s->transform();
    const Vec3 at = t.position() + t.rotation() * s->placed_offset;
    const bool placed = s->spatial_blend > 0.5f;
    const Vec3 p = mixer.to_listener_space(at);
    if (placed) {
      // Full occlusion halves the level: a gain of 0.08 becomes 0.04, below kAudible, and makes no
      // line.
      const float level = AudioMixer::distance_gain(*s, glm::length(p)) * (1.0f - 0.5f * s->occlusion_amount());
      if (level < kAudible) continue;
    }
    const std::string text = Line(cues[i].what, p, placed);
    auto same = std::find_if(live_.begin(), live_.end(), [&](const Live& l) { return l.cue == i; });
    // Removing and appending again restarts the time and makes the line the newest, so it is
    // dropped last.
    if (same != live_.end()) live_.erase(same);
    live_.push_back({i, text, kLineSeconds});
    // The oldest line is at the front, and one erase is enough as one line was added.
    if (live_.size() > static_cast<size_t>(kMaxLines)) live_.erase(live_.begin());
  }
  if (!on) live_.clear();
  shown_.clear();
  std::string joined;
  for (const Live& l : live_) {
    shown_.push_back(l.text);
    joined += (joined.empty() ? "" : "\n") + l.text;
  }
  if (joined != last_text_) {
    last_text_ = joined;
    if (on_change) on_change(joined);
  }
}
