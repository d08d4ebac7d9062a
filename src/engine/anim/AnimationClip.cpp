/*
 * Evaluates keyframed tracks at a given moment and finds the events passed between two moments.
 * Keys and events go in by sorted insertion, and both the binary search for keys and the firing
 * order of events rely on that. For a pose, the seconds are first fitted to the clip's length,
 * then the track's object is looked up and the two surrounding keys are blended. sample writes the
 * result to the transforms at once, while pose hands it back so that Animator can mix two clips.
 * The clip stores no playing time: callers pass it in, as seconds for poses and as normalized time
 * for events.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

template <class Key>
void insert_sorted(std::vector<Key>& keys, Key key) {
  // upper_bound puts a key behind those with the same time, so equal times keep the order of
  // adding. Two keys at 1 s after an earlier key make a jump: the blend runs toward the first, and
  // from 1 s on the second counts.
  auto it = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const Key& k) { return t < k.time; });
  keys.insert(it, std::move(key));
}

// Index of the last key at or before t (keys non-empty), and the blend toward the next.
template <class Key>
size_t locate(const std::vector<Key>& keys, float t, float* blend) {
  *blend = 0.0f;
  if (t <= keys.front().time) return 0;
  if (t >= keys.back().time) return keys.size() - 1;
  // The early returns leave t strictly between the first and last key, so both i and i + 1 exist.
  // Keys at 0, 2 and 4 with t = 3 give i = 1 and a blend of (3 - 2) / 2 = 0.5.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  const float span = keys[i + 1].time - keys[i].time;
  *blend = span > 0.0f ? (t - keys[i].time) / span : 1.0f;
  return i;
}

GameObject* resolve(GameObject& root, const std::string& path) {
  GameObject* o = &root;
  size_t start = 0;
  // Walks down one child name per round; "Door/Handle" takes Door, then Handle. Empty parts such
  // as a doubled slash are skipped, and a missing child ends the walk with null.
  while (o && start < path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) o = o->transform().find_child(std::string_view(path).substr(start, slash - start));
    start = slash + 1;
  }
  return o;
}

}  // namespace

TransformTrack& TransformTrack::position(float time, Vec3 value) {
  insert_sorted(positions, PositionKey{time, value});
  return *this;
}

TransformTrack& TransformTrack::rotation(float time, Quat value) {
  // slerp needs unit quaternions, so they are normalized once here rather than at each sampling.
  insert_sorted(rotations, RotationKey{time, glm::normalize(value)});
  return *this;
}

TransformTrack& AnimationClip::track(const std::string& path) {
  for (auto& t : tracks)
    if (t.path == path) return t;
  // The reference points into the vector, so adding another track may invalidate it; finish with
  // one track before asking for the next.
  tracks.push_back({});
  tracks.back().path = path;
  return tracks.back();
}

AnimationClip& AnimationClip::add_event(float normalized_time, std::function<void()> callback, std::string event_name) {
  AnimationEvent e{normalized_time, std::move(callback), std::move(event_name)};
  auto it = std::upper_bound(events.begin(), events.end(), normalized_time,
                             [](float t, const AnimationEvent& ev) { return t < ev.normalized_time; });
  events.insert(it, std::move(e));
  return *this;
}

namespace {

float clip_time(const AnimationClip& c, float seconds) {
  const float d = c.safe_duration();
  if (!c.loop) return std::clamp(seconds, 0.0f, d);
  // fmod keeps the sign of its input, so a negative time is shifted up by one cycle: -0.5 s in a 2
  // s clip becomes 1.5 s. Exactly 2 s becomes 0, the start pose.
  float t = std::fmod(seconds, d);
  return t < 0.0f ? t + d : t;
}

TrackPose track_pose(GameObject& root, const TransformTrack& track, float t) {
  TrackPose out;
  out.target = resolve(root, track.path);
  if (!out.target) return out;
  float f;
  if (!track.positions.empty()) {
    const size_t i = locate(track.positions, t, &f);
    out.position = track.positions[i].value;
    if (f > 0.0f && i + 1 < track.positions.size()) out.position = glm::mix(out.position, track.positions[i + 1].value, f);
    out.has_position = true;
  }
  if (!track.rotations.empty()) {
    const size_t i = locate(track.rotations, t, &f);
    out.rotation = track.rotations[i].value;
    if (f > 0.0f && i + 1 < track.rotations.size()) out.rotation = glm::slerp(out.rotation, track.rotations[i + 1].value, f);
    out.has_rotation = true;
  }
  return out;
}

}  // namespace

void AnimationClip::sample(GameObject& root, float seconds) const {
  const float t = clip_time(*this, seconds);
  for (const TransformTrack& track : tracks) {
    const TrackPose p = track_pose(root, track, t);
    if (!p.target) continue;
    if (p.has_position) p.target->transform().set_local_position(p.position);
    if (p.has_rotation) p.target->transform().set_local_rotation(p.rotation);
  }
}

void AnimationClip::pose(GameObject& root, float seconds, std::vector<TrackPose>& out) const {
  const float t = clip_time(*this, seconds);
  // Entry i belongs to track i even when its path finds no object (target null); Animator's fades
  // match poses by that index.
  out.resize(tracks.size());
  for (size_t i = 0; i < tracks.size(); ++i) out[i] = track_pose(root, tracks[i], t);
}

void AnimationClip::fire_events(float from, float to, const std::function<bool()>& keep_going) const {
  if (events.empty() || from == to) return;
  auto call = [&](size_t i) {
    std::function<void()> fn = events[i].callback;  // a copy: the callback may add events
    if (fn) fn();
    return keep_going();
  };
  if (!loop) {
    if (to > from) {
      // The size is read anew each round because a callback may add events.
      for (size_t i = 0; i < events.size(); ++i) {
        const float e = events[i].normalized_time;
        if (e > from && e <= to && !call(i)) return;
      }
    } else {
      // Backwards the range turns round too: `to` is included and `from` excluded, so consecutive
      // steps do not fire the event at their shared boundary twice.
      for (size_t i = events.size(); i-- > 0;) {
        if (i >= events.size()) continue;
        const float e = events[i].normalized_time;
        if (e >= to && e < from && !call(i)) return;
      }
    }
    return;
  }
  // Looping: an event at e fires at k + e for every whole cycle k crossed.
  if (to > from) {
    // Going from 0.9 to 1.25, an event at 0.1 is tried as 0.1 and 1.1, and fires at 1.1. Cycles
    // start at 0 because a `from` just below 0 would otherwise try k = -1, where an event at 1
    // lands on 0 and would fire on entry.
    for (double k = std::max(0.0, std::floor(static_cast<double>(from))); k <= std::floor(to); k += 1.0)
      for (size_t i = 0; i < events.size(); ++i) {
        const double v = k + events[i].normalized_time;
        if (v > from && v <= to && !call(i)) return;
      }
  } else {
    // Goes one cycle below floor(to) for events at normalized time 1: from 1.2 down to 1.0, such
    // an event is met at k = 0, as 0 + 1.
    for (double k = std::floor(static_cast<double>(from)); k >= std::floor(to) - 1.0; k -= 1.0)
      for (size_t i = events.size(); i-- > 0;) {
        if (i >= events.size()) continue;
        const double v = k + events[i].normalized_time;
        if (v >= to && v < from && !call(i)) return;
      }
  }
}

}  // namespace engine
