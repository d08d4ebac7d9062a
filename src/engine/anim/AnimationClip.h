#pragma once
// Keyframed transform motion shared by Animator states and Animation clips.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PositionKey {
  float time;  // seconds from the clip's start
  Vec3 value;  // local position
};
struct RotationKey {
  float time;  // seconds from the clip's start
  Quat value;  // local rotation
};

// Keys for one object: the animated object itself (empty path) or a descendant named by a path
// of child names ("Door/Handle"). Positions interpolate linearly, rotations spherically; before
// the first key the first value holds, after the last the last. A channel without keys is left
// alone. A path that names no object is skipped.
struct TransformTrack {
  std::string path;
  std::vector<PositionKey> positions;  // kept sorted by time
  std::vector<RotationKey> rotations;  // kept sorted by time

  TransformTrack& position(float time, Vec3 value);
  TransformTrack& rotation(float time, Quat value);
  TransformTrack& euler(float time, Vec3 degrees) { return rotation(time, quat_from_euler(degrees)); }
};

// What one track gives its object at some time, without applying it: the object (null when the
// track's path names none) and the channels the track has keys for.
struct TrackPose {
  GameObject* target = nullptr;
  bool has_position = false, has_rotation = false;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A named callback at a point of a clip, given as normalized time (0 start, 1 end).
struct AnimationEvent {
  float normalized_time = 0.0f;
  std::function<void()> callback;
  std::string name;  // for logs and debugging
};

struct AnimationClip {
  std::string name;
  float duration = 1.0f;  // seconds [Limit: > 0; smaller values count as 1e-4]
  bool loop = false;      // false: holds the last pose after the end
  float speed = 1.0f;     // playback rate; negative plays backwards
  std::vector<TransformTrack> tracks;
  std::vector<AnimationEvent> events;

  // The track for `path`, added when missing.
  TransformTrack& track(const std::string& path = {});
  AnimationClip& add_event(float normalized_time, std::function<void()> callback, std::string event_name = {});

  float safe_duration() const { return duration > 1e-4f ? duration : 1e-4f; }
  // Applies the pose at `seconds` (wrapped when looping, else clamped) to `root`'s tracks.
  void sample(GameObject& root, float seconds) const;
  // The same pose, one entry per track in track order, into `out` (resized; nothing applied).
  void pose(GameObject& root, float seconds, std::vector<TrackPose>& out) const;
  // Calls the events whose normalized time is crossed going from `from` (excluded) to `to`
  // (included), in playing order; normalized time counts whole cycles (1.25 = a quarter into
  // the second loop), so looping clips fire once per cycle. Events are looked up by index, so
  // callbacks may add events. Stops as soon as `keep_going()` returns false.
  void fire_events(float from, float to, const std::function<bool()>& keep_going) const;
};

}  // namespace engine
