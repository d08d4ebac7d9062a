#pragma once
// Clip-list animation: named clips played one at a time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationService.h"

namespace engine {

// Plays one clip at a time in scaled time at the clip's `speed` (see AnimationService). A
// non-looping clip stops at its end and holds its last pose; stop() holds the current pose.
// A disabled Animation holds its pose. When enabled (the first time too) with
// play_automatically, it plays the default clip from its start.
class Animation : public AnimatedBehaviour {
 public:
  Animation();
  ~Animation() override;

  bool play_automatically = true;
  std::string default_clip;  // empty: the first clip added

  AnimationClip& add_clip(std::string name, float duration, bool loop = false);
  AnimationClip* find_clip(std::string_view name);
  // The named clip; a missing one logs an error and yields a scratch clip that plays nothing.
  AnimationClip& clip(std::string_view name);

  // Plays from the start (from the end with a negative speed), replacing the clip playing.
  // False (logged) when there is no such clip.
  bool play();
  bool play(std::string_view name);
  void stop();
  bool is_playing() const { return playing_ >= 0; }
  bool is_playing(std::string_view name) const;
  // Name of the clip playing ("" when none).
  std::string playing_clip() const;
  float time() const { return time_; }  // seconds into the clip playing (or last played)

  void on_enable() override;
  void animate(float dt) override;

 private:
  int index_of(std::string_view name) const;
  bool alive() const;

  std::vector<std::unique_ptr<AnimationClip>> clips_;
  AnimationClip scratch_;
  int playing_ = -1;
  int last_ = -1;
  float time_ = 0.0f;
  float events_from_ = 0.0f;  // normalized time up to which events have fired
  bool autoplay_pending_ = false;
};

}  // namespace engine
