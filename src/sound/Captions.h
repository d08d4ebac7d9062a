#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

// Short lines for the sounds that matter ("[footsteps above]", "[laughter behind you]"), for a
// player who cannot hear them. Each cue watches an audio source; when a new voice starts on it
// and it is loud enough to be heard where the listener is, a line names it and where it comes
// from, by the same listener-space position the mix pans it with. A cue heard again while its
// line is up refreshes that line instead of adding one. The option is off by default and saved
// under kEnabledKey; while it is off nothing is shown.
class Captions : public engine::Behaviour {
 public:
  static constexpr const char* kEnabledKey = "soundCaptions";
  static constexpr float kLineSeconds = 3.0f;  // how long a line stays up after its sound
  static constexpr int kMaxLines = 3;
  static constexpr float kAudible = 0.05f;     // the level (distance roll-off, occlusion) below which no line is made

  // The saved option (0/1 in the settings store of the current world).
  static bool Enabled();
  static void SetEnabled(bool enabled);

  struct Cue {
    engine::Ref<engine::AudioSource> source;
    std::string what;  // "footsteps", "laughter", "door creaks"
  };
  std::vector<Cue> cues;
  // Called with the whole text (lines joined by '\n', empty when none) whenever it changes.
  std::function<void(const std::string&)> on_change;

  // Where a point is for the listener, as a caption says it: "above", "below", "behind you",
  // "left", "right" or "ahead" (listener space: +x right, +y up, +z ahead).
  static std::string Direction(engine::Vec3 listener_space);
  // The line for `what` heard at that point: "[footsteps above]", "[laughter behind you]",
  // "[door creaks, left]"; a flat sound (no place) is just "[what]".
  static std::string Line(const std::string& what, engine::Vec3 listener_space, bool placed);

  const std::vector<std::string>& Lines() const { return shown_; }

  void update() override;

 private:
  struct Live {
    size_t cue;
    std::string text;
    float left;
  };
  std::vector<Live> live_;
  std::vector<int> voices_;  // voices of each cue's source at the last update
  std::vector<std::string> shown_;
  std::string last_text_;
};
