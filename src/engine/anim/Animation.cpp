/*
 * Plays one clip of a list by index, moving a clock and passing it to the clip. play sets the
 * clock and the event mark and poses the object at once; each animate then advances the clock,
 * samples the pose and fires the events between the old mark and the new one. Event callbacks may
 * call back into this component, so animate stores its state before firing and checks it again
 * afterwards.
 */
#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kJustBefore = 1e-6f;  // events at the clip's first instant fire when it starts
}

Animation::Animation() = default;
Animation::~Animation() = default;

AnimationClip& Animation::add_clip(std::string name, float duration, bool loop) {
  // A duplicate name keeps the existing clip with its own duration and loop setting; the new
  // values are dropped.
  if (AnimationClip* existing = find_clip(name)) {
    log_error("Animation on '" + game_object().name() + "' already has a clip '" + name + "'");
    return *existing;
  }
  auto c = std::make_unique<AnimationClip>();
  c->name = std::move(name);
  c->duration = duration;
  c->loop = loop;
  clips_.push_back(std::move(c));
  return *clips_.back();
}

int Animation::index_of(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i]->name == name) return static_cast<int>(i);
  return -1;
}

AnimationClip* Animation::find_clip(std::string_view name) {
  const int i = index_of(name);
  return i < 0 ? nullptr : clips_[i].get();
}

AnimationClip& Animation::clip(std::string_view name) {
  if (AnimationClip* c = find_clip(name)) return *c;
  log_error("Animation on '" + game_object().name() + "' has no clip '" + std::string(name) + "'");
  // Cleared on each miss, so keys or events added to an earlier scratch clip do not pile up.
  scratch_ = AnimationClip{};
  return scratch_;
}

bool Animation::play() {
  if (!default_clip.empty()) return play(default_clip);
  if (clips_.empty()) {
    log_error("Animation on '" + game_object().name() + "' has no clip to play");
    return false;
  }
  return play(clips_.front()->name);
}

bool Animation::play(std::string_view name) {
  const int i = index_of(name);
  if (i < 0) {
    log_error("Animation on '" + game_object().name() + "' has no clip '" + std::string(name) + "'");
    return false;
  }
  // An explicit play cancels the waiting autoplay, which would otherwise replace this clip at the
  // next animate.
  autoplay_pending_ = false;
  playing_ = last_ = i;
  const AnimationClip& c = *clips_[i];
  const bool backwards = c.speed < 0.0f;
  time_ = backwards ? c.safe_duration() : 0.0f;
  // Events fire over a range that leaves out its starting point. Starting at -0.000001 lets an
  // event at 0 fire in the first animate; backwards, the start just above 1 does the same for an
  // event at 1.
  events_from_ = backwards ? 1.0f + kJustBefore : -kJustBefore;
  c.sample(game_object(), time_);
  return true;
}

void Animation::stop() { playing_ = -1; }

bool Animation::is_playing(std::string_view name) const {
  return playing_ >= 0 && clips_[playing_]->name == name;
}

std::string Animation::playing_clip() const { return playing_ >= 0 ? clips_[playing_]->name : std::string(); }

bool Animation::alive() const { return is_active_and_enabled(); }

void Animation::on_enable() {
  if (!play_automatically) return;
  if (!clips_.empty()) {
    play();
  } else {
    autoplay_pending_ = true;  // clips may still be added by whoever made the component
  }
}

void Animation::animate(float dt) {
  if (autoplay_pending_) {
    autoplay_pending_ = false;
    if (play_automatically && !clips_.empty()) play();
  }
  if (playing_ < 0 || dt <= 0.0f) return;
  // Kept by value because a callback may change playing_. The reference c stays good even if a
  // callback adds clips, since each clip is held by its own pointer.
  const int index = playing_;
  const AnimationClip& c = *clips_[index];
  const float d = c.safe_duration();
  time_ += dt * c.speed;
  bool ended = false;
  if (!c.loop) {
    if (c.speed >= 0.0f && time_ >= d) {
      time_ = d;
      ended = true;
    } else if (c.speed < 0.0f && time_ <= 0.0f) {
      time_ = 0.0f;
      ended = true;
    }
  }
  // For a looping clip this runs past 1: 2.5 s into a 2 s clip gives 1.25, and the whole part
  // counts the cycles for fire_events.
  const float now = time_ / d;
  const float from = events_from_;
  // Stored before the callbacks run: a play inside one sets its own mark, which a later write
  // would destroy.
  events_from_ = now;
  c.sample(game_object(), time_);
  // Firing stops once a callback disables this component or changes the clip. Restarting the same
  // clip leaves the index equal, so the end test below also compares time_, which the restart
  // moved back.
  c.fire_events(from, now, [&] { return alive() && playing_ == index; });
  // An event may have started another clip (or stopped this one); leave that be.
  if (ended && playing_ == index && time_ == (c.speed >= 0.0f ? d : 0.0f)) playing_ = -1;
}

}  // namespace engine
