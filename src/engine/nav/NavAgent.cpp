#include "engine/nav/NavAgent.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavService.h"

namespace engine {

namespace {
constexpr int kMaxCorridor = 512;
constexpr int kMaxCorners = 32;
constexpr float kArriveEpsilon = 1e-4f;
constexpr float kMovedEpsilon = 1e-3f;
constexpr float kCornerSlack = 0.05f;      // a corner behind and nearer than this is taken as passed, m
constexpr float kVisibilityRange = 12.0f;  // how far ahead a corridor's start is straightened, m
constexpr float kStallSeconds = 1.0f;      // no nearer to the destination for this long: stalled, s
constexpr float kProgressEpsilon = 0.01f;  // getting nearer by less than this is no progress, m

// True when `corner` lies behind `pos` on the way to `next` (going there first doubles back).
bool corner_behind(Vec3 pos, Vec3 corner, Vec3 next) {
  const Vec2 to_corner(corner.x - pos.x, corner.z - pos.z), on(next.x - corner.x, next.z - corner.z);
  return glm::dot(to_corner, on) < 0.0f;
}
const Vec3 kPlaceExtents{1.0f, 1.0f, 1.0f};  // how far from the mesh an agent still counts as on it

Vec3 to_vec(const float* f) { return Vec3(f[0], f[1], f[2]); }

std::string fmt_pos(Vec3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return buf;
}
}  // namespace

struct NavAgent::State {
  dtPathCorridor corridor;
  bool placed = false;
  // The length along the corridor's corners last measured, while the corridor is unchanged:
  // a frame's step starts where the last one ended, and the corners are not walked twice.
  bool measured = false;
  float measured_remaining = 0.0f;
  State() { corridor.init(kMaxCorridor); }
  // Every change of the corridor (place, path, position) goes through here.
  dtPathCorridor& changing() {
    measured = false;
    return corridor;
  }
};

NavAgent::NavAgent() : state_(std::make_unique<State>()) {}
NavAgent::~NavAgent() = default;

void NavAgent::awake() { world().service<NavService>().add_agent(*this); }

void NavAgent::on_destroy() {
  if (auto* svc = world().find_service<NavService>()) svc->remove_agent(*this);
}

void NavAgent::on_enable() {
  // Re-plan from wherever the agent stands now, toward the destination it had.
  if (has_path_) replan_ = true;
}

void NavAgent::hash_state(StateHasher& h) const {
  h.add(speed);
  h.add(is_stopped);
  h.add(destination_);
  h.add(path_end_);
  h.add(velocity_);
  h.add(current_speed_);
  h.add(has_path_);
  h.add(path_complete_);
  h.add(replan_);
  h.add(state_->placed);
  if (state_->placed) {
    const dtPathCorridor& c = state_->corridor;
    h.add(c.getPathCount());
    for (int i = 0; i < c.getPathCount(); ++i) h.add(static_cast<uint64_t>(c.getPath()[i]));
    h.add(Vec3(c.getTarget()[0], c.getTarget()[1], c.getTarget()[2]));
  }
}

bool NavAgent::is_on_nav_mesh() const {
  auto* svc = world().find_service<NavService>();
  return svc && state_->placed && generation_ == svc->generation() && svc->detour_query();
}

float NavAgent::remaining_distance() const {
  return has_path_ ? remaining_ : std::numeric_limits<float>::infinity();
}

void NavAgent::log_off_mesh_once() {
  if (logged_off_mesh_) return;
  logged_off_mesh_ = true;
  log_error("NavAgent on '" + game_object().name() + "' is not on a navigation mesh at " +
            fmt_pos(transform().position()) + "; it stays where it is");
}

bool NavAgent::place(Vec3 foot) {
  NavService& svc = world().service<NavService>();
  svc.ensure_baked();
  state_->placed = false;
  generation_ = svc.generation();
  Vec3 on_mesh;
  const unsigned int ref = svc.nearest_poly(foot, kPlaceExtents, &on_mesh);
  if (!ref) {
    // Off the mesh there is no path; a destination already asked for (replan_) is taken up
    // again once the agent stands on the mesh.
    log_off_mesh_once();
    has_path_ = false;
    remaining_ = std::numeric_limits<float>::infinity();
    current_speed_ = 0.0f;
    velocity_ = Vec3(0.0f);
    return false;
  }
  logged_off_mesh_ = false;
  state_->changing().reset(ref, &on_mesh.x);
  state_->placed = true;
  write_transform();
  return true;
}

// False (logged once until the position is finite again) for a position with NaN or infinity.
static bool finite_or_log(NavAgent& a, Vec3 p, bool& logged) {
  if (is_finite(p)) {
    logged = false;
    return true;
  }
  if (!logged) {
    logged = true;
    log_error("NavAgent on '" + a.game_object().name() + "' has a position that is not finite; it is ignored");
  }
  return false;
}

bool NavAgent::plan(Vec3 target) {
  NavService& svc = world().service<NavService>();
  dtNavMeshQuery* q = svc.detour_query();
  if (!q || !state_->placed) return false;
  Vec3 end;
  const dtPolyRef end_ref = svc.nearest_poly_anywhere(target, &end);
  const dtPolyRef start_ref = state_->corridor.getFirstPoly();
  if (!end_ref || !start_ref) return false;
  const Vec3 start = to_vec(state_->corridor.getPos());
  dtPolyRef polys[kMaxCorridor];
  int n = 0;
  const dtStatus st = q->findPath(start_ref, end_ref, &start.x, &end.x, svc.detour_filter(), polys, &n, kMaxCorridor);
  if (dtStatusFailed(st) || n == 0) return false;
  path_complete_ = polys[n - 1] == end_ref && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  if (polys[n - 1] != end_ref) {
    // Unreachable goal: head for the point of the last reachable polygon nearest to it.
    float closest[3];
    if (dtStatusSucceed(q->closestPointOnPoly(polys[n - 1], &end.x, closest, nullptr))) end = to_vec(closest);
  }
  state_->changing().setCorridor(&end.x, polys, n);
  area_generation_ = svc.area_generation();
  path_end_ = end;
  has_path_ = true;
  remaining_ = measure_remaining();
  return true;
}

float NavAgent::measure_remaining() {
  NavService& svc = world().service<NavService>();
  dtNavMeshQuery* q = svc.detour_query();
  if (q && state_->measured) return state_->measured_remaining;
  dtPathCorridor& c = state_->corridor;
  const Vec3 pos = to_vec(c.getPos());
  const Vec3 target = to_vec(c.getTarget());
  if (!q) return distance(pos, target);
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  const int n = c.findCorners(corners, flags, refs, kMaxCorners, q, svc.detour_filter());
  float sum = 0.0f;
  Vec3 prev = pos;
  for (int i = 0; i < n; ++i) {
    const Vec3 p = to_vec(&corners[i * 3]);
    sum += distance(prev, p);
    prev = p;
  }
  if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) sum += distance(prev, target);
  state_->measured = true;
  state_->measured_remaining = sum;
  return sum;
}

bool NavAgent::set_destination(Vec3 target) {
  if (!is_finite(target)) {
    log_error("NavAgent on '" + game_object().name() + "': destination is not a finite position; ignored");
    return false;
  }
  NavService& svc = world().service<NavService>();
  svc.ensure_baked();
  const Vec3 foot = transform().position() - kUp * base_offset;
  if (!finite_or_log(*this, foot, logged_bad_position_)) return false;
  const bool moved = !std::isnan(last_written_.x) && distance(transform().position(), last_written_) > kMovedEpsilon;
  if (!state_->placed || generation_ != svc.generation() || moved) {
    if (!place(foot)) return false;
  }
  if (!plan(target)) {
    log_off_mesh_once();
    return false;
  }
  destination_ = target;
  has_destination_ = true;
  replan_ = false;
  restart_progress_watch();
  return true;
}

bool NavAgent::warp(Vec3 position) {
  if (!is_finite(position)) {
    log_error("NavAgent on '" + game_object().name() + "': warp position is not finite; ignored");
    return false;
  }
  if (!place(position)) return false;
  reset_path();
  return true;
}

void NavAgent::reset_path() {
  has_path_ = false;
  has_destination_ = false;
  replan_ = false;
  path_complete_ = false;
  current_speed_ = 0.0f;
  velocity_ = Vec3(0.0f);
  remaining_ = std::numeric_limits<float>::infinity();
  restart_progress_watch();
}

void NavAgent::restart_progress_watch() {
  best_remaining_ = std::numeric_limits<float>::infinity();
  stalled_for_ = 0.0f;
}

bool NavAgent::off_surface() const {
  const NavService& svc = world().service<NavService>();
  const dtNavMeshQuery* q = svc.detour_query();
  if (!q || !state_->placed || generation_ != svc.generation()) return true;
  const dtPathCorridor& c = state_->corridor;
  const Vec3 pos = to_vec(c.getPos());
  float h = 0.0f;
  if (dtStatusFailed(q->getPolyHeight(c.getFirstPoly(), &pos.x, &h))) return true;
  return std::abs(h - pos.y) > std::max(svc.settings.max_climb, svc.settings.cell_height);
}

bool NavAgent::watch_progress(float dt) {
  if (dt <= 0.0f) return false;  // frozen: no time passes without progress
  const bool arrived = has_path_ && remaining_ <= std::max(stopping_distance, 0.0f) + kArriveEpsilon;
  if (!has_destination_ || is_stopped || arrived) {
    restart_progress_watch();
    return false;
  }
  const float now = has_path_ ? remaining_ : std::numeric_limits<float>::infinity();
  if (now < best_remaining_ - kProgressEpsilon) {
    best_remaining_ = now;
    stalled_for_ = 0.0f;
    return false;
  }
  stalled_for_ += dt;
  if (stalled_for_ < kStallSeconds) return false;
  restart_progress_watch();
  if (!off_surface()) return false;  // held up on the mesh: that is for the caller to sort out

  // Stranded (lifted away, or left over a hole in the mesh): back onto the nearest point of the
  // mesh, and a fresh path from there.
  NavService& svc = world().service<NavService>();
  Vec3 on_mesh;
  const unsigned int ref = svc.nearest_poly_anywhere(transform().position() - kUp * base_offset, &on_mesh);
  if (!ref) return false;
  state_->changing().reset(ref, &on_mesh.x);
  state_->placed = true;
  generation_ = svc.generation();
  logged_off_mesh_ = false;
  current_speed_ = 0.0f;
  velocity_ = Vec3(0.0f);
  write_transform();
  replan_ = false;
  if (!plan(destination_)) has_path_ = false;
  return true;
}

void NavAgent::write_transform() {
  const Vec3 foot = to_vec(state_->corridor.getPos());
  transform().set_position(foot + kUp * base_offset);
  last_written_ = transform().position();
}

void NavAgent::turn_toward(Vec3 direction, float dt) {
  if (!update_rotation || angular_speed <= 0.0f) return;
  direction.y = 0.0f;
  if (glm::length(direction) < 1e-4f) return;
  const float target = glm::degrees(std::atan2(direction.x, direction.z));
  const Vec3 f = transform().forward();
  const float current = glm::degrees(std::atan2(f.x, f.z));
  float delta = std::fmod(target - current + 540.0f, 360.0f) - 180.0f;
  const float max_step = angular_speed * dt;
  delta = std::clamp(delta, -max_step, max_step);
  transform().set_rotation(glm::angleAxis(glm::radians(current + delta), kUp));
}

void NavAgent::step(float dt) {
  NavService& svc = world().service<NavService>();
  const Vec3 here = transform().position();
  const Vec3 foot = here - kUp * base_offset;
  if (!finite_or_log(*this, foot, logged_bad_position_)) return;

  // Re-place after a re-bake or when something else moved the object.
  const bool moved = !std::isnan(last_written_.x) && distance(here, last_written_) > kMovedEpsilon;
  if (!state_->placed || generation_ != svc.generation() || moved) {
    if (has_path_) replan_ = true;
    if (!place(foot) && !watch_progress(dt)) return;
  }
  // Areas opened or closed since the path was planned: plan it again with the new filter.
  if (area_generation_ != svc.area_generation()) {
    area_generation_ = svc.area_generation();
    if (has_destination_) replan_ = true;
  }
  if (replan_) {
    replan_ = false;
    if (has_destination_ && !plan(destination_)) has_path_ = false;
  }
  if (dt <= 0.0f) return;  // frozen (time scale 0)
  if (!has_path_ || is_stopped) {
    current_speed_ = 0.0f;
    velocity_ = Vec3(0.0f);
    watch_progress(dt);
    return;
  }

  dtNavMeshQuery* q = svc.detour_query();
  const dtQueryFilter* filter = svc.detour_filter();
  dtPathCorridor& c = state_->corridor;
  const float stop = std::max(stopping_distance, 0.0f);

  float remaining = measure_remaining();
  float to_go = remaining - stop;
  if (to_go <= kArriveEpsilon) {
    current_speed_ = 0.0f;
    velocity_ = Vec3(0.0f);
    remaining_ = std::min(remaining, stop);
    return;
  }

  // Speed up toward `speed`, and brake so that the stop point is reached at rest.
  const float top = std::max(speed, 0.0f);
  float v = acceleration > 0.0f ? move_towards(current_speed_, top, acceleration * dt) : top;
  if (acceleration > 0.0f) v = std::min(v, std::sqrt(2.0f * acceleration * to_go));
  current_speed_ = v;
  float left = std::min(v * dt, to_go);

  const Vec3 start = to_vec(c.getPos());
  float corners[4 * 3];
  unsigned char flags[4];
  dtPolyRef refs[4];
  for (int iter = 0; iter < 8 && left > 1e-6f; ++iter) {
    const Vec3 pos = to_vec(c.getPos());
    int n = c.findCorners(corners, flags, refs, 4, q, filter);
    // A step along a polygon edge can end in the polygon beside the corridor; the corridor then
    // starts with a detour back through the corner just passed, and heading for that corner
    // would rock the agent to and fro across it for good. When the first corner lies behind the
    // way on, the corridor's start is searched again from where the agent is.
    if (n > 1 && corner_behind(pos, to_vec(corners), to_vec(&corners[3]))) {
      state_->changing().optimizePathTopology(q, filter);
      state_->changing().optimizePathVisibility(&corners[3], kVisibilityRange, q, filter);
      n = c.findCorners(corners, flags, refs, 4, q, filter);
    }
    Vec3 aim = n > 0 ? to_vec(corners) : to_vec(c.getTarget());
    // Still behind and close: taken as passed.
    if (n > 1 && corner_behind(pos, aim, to_vec(&corners[3])) && glm::length(Vec2(aim.x - pos.x, aim.z - pos.z)) < kCornerSlack)
      aim = to_vec(&corners[3]);
    // Along the ground: the mesh gives the height. A slanted segment would shrink each step
    // whenever the corridor's height lags behind the slope (a ramp), until the agent stalls.
    const Vec3 seg(aim.x - pos.x, 0.0f, aim.z - pos.z);
    const float len = glm::length(seg);
    if (len < 1e-6f) break;
    const float move = std::min(left, len);
    const Vec3 next = pos + seg * (move / len);
    if (!state_->changing().movePosition(&next.x, q, filter)) break;
    left -= move;
  }
  const Vec3 end = to_vec(c.getPos());
  velocity_ = (end - start) / dt;
  turn_toward(end - start, dt);
  write_transform();

  remaining = measure_remaining();
  remaining_ = remaining - stop <= kArriveEpsilon ? std::min(remaining, stop) : remaining;
  watch_progress(dt);
}

}  // namespace engine
