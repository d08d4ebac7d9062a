/*
 * Forecasts where threats will be and measures how near they could come to a place or a walk. A
 * refresh rebuilds one track per threat from its position and nav path, and the queries read those
 * tracks, so they are only as fresh as the last refresh. How long each threat has stood still is
 * the one thing carried from one refresh to the next.
 */
#include "autoplay/ThreatWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"

namespace autoplay {

using namespace engine;

void ThreatWatch::refresh(World& world, const std::vector<std::string>& tags, float elapsed) {
  tracks_.clear();
  std::vector<Still> still;
  NavService& nav = world.service<NavService>();
  for (const std::string& tag : tags)
    for (GameObject* o : world.find_objects_with_tag(tag)) {
      if (!o->active_in_hierarchy() || o->pending_destroy()) continue;
      Track t;
      t.object = o;
      Vec3 at = o->transform().position();
      t.corners.push_back(at);
      float stood = 0.0f;
      // Standing time grows only while the threat stays within 0.05 of its place at the previous
      // refresh, so `elapsed` must be the time since then. With refreshes 0.1 s apart, anything
      // slower than 0.5 units a second counts as standing.
      for (const Still& s : still_)
        if (s.object == o && glm::length(s.at - at) < 0.05f) stood = s.seconds + elapsed;
      NavAgent* agent = o->get_component<NavAgent>();
      t.top_speed = agent ? std::max(agent->speed, 0.5f) * 1.1f : 1.0f;
      // A path it has stood still on for a while is not where it is going (held up, stuck).
      if (agent && agent->enabled() && !agent->is_stopped && agent->has_path() && stood < 1.0f &&
          agent->remaining_distance() > agent->stopping_distance + 0.05f) {
        NavPath p = nav.find_path(at, agent->path_end());
        if (p.corners.size() > 1) {
          t.corners.assign(p.corners.begin(), p.corners.end());
          // The forecast must start where the threat really is, even if the path search began from
          // a slightly different point.
          t.corners.front() = at;
          // A little faster than it says: it may speed up on an alarm.
          t.speed = std::max({agent->speed, glm::length(agent->velocity()), 0.5f}) * 1.1f;
          t.top_speed = std::max(t.top_speed, t.speed);
        }
      }
      t.stood = stood;
      still.push_back({o, at, stood});
      float path = 0.0f;
      for (size_t i = 1; i < t.corners.size(); ++i) path += glm::length(t.corners[i] - t.corners[i - 1]);
      // When the forecast stops binding the threat: after its walk and a pause, or after what is
      // left of the pause if it already stands. A 6.6 long path at speed 2.2 gives 3 s plus the
      // pause.
      t.free_in = t.speed > 0.0f ? path / t.speed + pause_seconds : std::max(0.0f, pause_seconds - stood);
      tracks_.push_back(std::move(t));
    }
  still_ = std::move(still);
}

float ThreatWatch::reach_margin(World& world, Vec3 place, float until) const {
  NavService& nav = world.service<NavService>();
  float best = kFar;
  for (const Track& t : tracks_) {
    // Distance the threat could cover in any direction once its forecast has run out. With `until`
    // 5, `free_in` 3 and top speed 2.2 that is 4.4, so a place 10 along the mesh from its last
    // corner has a margin of 5.6.
    float loose = std::max(0.0f, until - t.free_in) * t.top_speed;
    if (loose <= 0.0f) continue;
    NavPath p = nav.find_path(t.corners.back(), place);
    // A path ending more than 0.5 short of the place does not reach it, so the threat counts as
    // far off.
    float along = p.empty() || glm::length(p.corners.back() - place) > 0.5f ? kFar : p.length();
    // Never nearer than the forecast itself puts it.
    best = std::min(best, std::max(along - loose, 0.0f));
  }
  return best;
}

Vec3 ThreatWatch::position_at(const Track& track, float t) {
  if (track.speed <= 0.0f || track.corners.size() < 2) return track.corners.front();
  float left = t * track.speed;
  for (size_t i = 1; i < track.corners.size(); ++i) {
    Vec3 a = track.corners[i - 1], b = track.corners[i];
    float len = glm::length(b - a);
    // Two corners at the same spot would divide by zero, so the far corner is returned instead.
    if (left <= len) return len > 1e-4f ? a + (b - a) * (left / len) : b;
    left -= len;
  }
  return track.corners.back();
}

// Steps walker and threats through the same moments and keeps the smallest straight-line distance.
// Threats that have stood longer than `held_after` are passed over.
float ThreatWatch::clearance(const std::vector<Vec3>& path, float speed, float until, float held_after) const {
  if (tracks_.empty() || path.empty()) return kFar;
  // The walker's place at each sample time, along the path and then at its end.
  auto walker_at = [&](float t) {
    float left = t * std::max(speed, 0.1f);
    for (size_t i = 1; i < path.size(); ++i) {
      float len = glm::length(path[i] - path[i - 1]);
      if (left <= len) return len > 1e-4f ? path[i - 1] + (path[i] - path[i - 1]) * (left / len) : path[i];
      left -= len;
    }
    return path.back();
  };
  float walk_time = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) walk_time += glm::length(path[i] - path[i - 1]) / std::max(speed, 0.1f);
  // The whole walk is checked even when `until` is shorter; when it is longer, the walker waits at
  // the path's end.
  float end = std::max(until, walk_time);
  float best = kFar;
  for (float t = 0.0f;; t += kSample) {
    // The last sample is clamped to land exactly on `end`, which the loop then uses to stop.
    float at = std::min(t, end);
    Vec3 w = walker_at(at);
    for (const Track& track : tracks_)
      if (track.stood <= held_after) best = std::min(best, glm::length(position_at(track, at) - w));
    if (at >= end) break;
  }
  return best;
}

// The longest remaining forecast plus `idle`; a standing threat adds `idle` alone, and no threats
// give 0.
float ThreatWatch::settle_seconds(float idle) const {
  float most = 0.0f;
  for (const Track& t : tracks_) {
    float len = 0.0f;
    for (size_t i = 1; i < t.corners.size(); ++i) len += glm::length(t.corners[i] - t.corners[i - 1]);
    most = std::max(most, (t.speed > 0.0f ? len / t.speed : 0.0f) + idle);
  }
  return most;
}

GameObject* ThreatWatch::nearest(Vec3 place, float* distance) const {
  GameObject* best = nullptr;
  float best_d = kFar;
  for (const Track& t : tracks_) {
    // The first corner is the threat's position at the last refresh. With no tracks the result is
    // null and the distance `kFar`.
    float d = glm::length(t.corners.front() - place);
    if (d < best_d) {
      best_d = d;
      best = t.object;
    }
  }
  if (distance) *distance = best_d;
  return best;
}

}  // namespace autoplay
