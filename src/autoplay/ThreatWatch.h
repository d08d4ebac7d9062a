#pragma once
// What a scripted player knows of the things it keeps away from: where each one will be over the
// next seconds, read from the NavAgent it walks with (along its path to the path's end at its
// speed, then standing there).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace autoplay

namespace autoplay {

using engine::GameObject;
using engine::Vec3;
using engine::World;

class ThreatWatch {
 public:
  // One threat's forecast: its corners from where it stands, walked at `speed`.
  struct Track {
    GameObject* object = nullptr;
    std::vector<Vec3> corners;  // the first is where it stands now
    float speed = 0.0f;         // 0: standing still
    float top_speed = 0.0f;     // of its agent, for where it could go next
    float free_in = 0.0f;       // seconds until it may set off anywhere (its path and pause done)
    float stood = 0.0f;         // seconds it has stood on the same spot
  };

  // Seconds a threat stays at the end of its path before it may set off again.
  float pause_seconds = 0.0f;

  // Reads the active objects with one of `tags` and their agents' paths; `elapsed` is the time
  // since the last refresh (how long the standing ones have stood).
  void refresh(World& world, const std::vector<std::string>& tags, float elapsed);
  void clear() {
    tracks_.clear();
    still_.clear();
  }

  const std::vector<Track>& tracks() const { return tracks_; }
  bool empty() const { return tracks_.empty(); }

  // Where a track's threat is `t` seconds from now.
  static Vec3 position_at(const Track& track, float t);
  // The least distance between any threat and a walker who sets off now along `path` at
  // `speed` and then stands at its end until `until` seconds from now (a one-point path: standing
  // there). Large when there is no threat. Threats that have stood on one spot longer than
  // `held_after` seconds are left out (held up or stuck, they do not come).
  float clearance(const std::vector<Vec3>& path, float speed, float until, float held_after = kFar) const;
  float clearance_at(Vec3 place, float until) const { return clearance({place}, 1.0f, until); }
  // Seconds until every threat has got to the end of its path and stood there `idle` seconds:
  // how long a place near a path's end stays in danger.
  float settle_seconds(float idle) const;
  // The worst case at `place`: how near (along the walked mesh) the nearest threat could have
  // come by `until` seconds from now, had it made for the place as soon as it was free.
  float reach_margin(World& world, Vec3 place, float until) const;
  // The threat nearest to `place` now, and its distance.
  GameObject* nearest(Vec3 place, float* distance) const;

  static constexpr float kFar = 1e6f;
  static constexpr float kSample = 0.25f;  // seconds between compared places

 private:
  std::vector<Track> tracks_;
  struct Still {
    GameObject* object;
    Vec3 at;
    float seconds;
  };
  std::vector<Still> still_;  // how long each threat has stood where it is
};

}  // namespace autoplay
