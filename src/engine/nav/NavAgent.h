#pragma once
// An object that walks the navigation mesh.
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Moves its object along a path on the NavService's mesh every frame, in scaled time (after the
// delayed calls, before late_update): it accelerates up to `speed`, brakes so as to stop
// `stopping_distance` short of the end, and turns about the vertical axis toward its motion.
// The object's position is the agent's foot point on the mesh plus `base_offset` up.
//
// Paths are computed synchronously in set_destination, so path_pending() is false after the
// call returns. Moving the object from outside (set_position) is followed: the agent
// re-places itself there and re-plans to its destination. An agent off the mesh (no mesh, or
// more than 1 m from it) logs one error, has no path and stays put; back on the mesh it
// resumes toward its destination. An agent with a destination that stands off the mesh's
// surface (unplaced, or more than a step's height above or below the detail mesh) and has got
// no nearer to its destination for 1 s of scaled time is put back on the nearest point of the
// mesh and re-plans from there; a stopped agent is left where it is. After a re-bake agents
// re-plan on their own, and so they do at their next step when a nav area opens or closes
// (NavService::set_area_open): a path through an area that closed is dropped for one round it,
// or a partial one when the destination lies only beyond it (path_complete() false); a partial
// path becomes whole when the way opens. An agent standing inside an area when it closes stays
// within that area's floor until it opens.
// Disabled (or on an inactive object) the agent does not move but keeps its destination; when
// enabled again it re-plans from where it stands.
class NavAgent : public Behaviour {
 public:
  NavAgent();
  ~NavAgent() override;

  float speed = 3.5f;              // top speed, m/s [Limit: >= 0]
  float acceleration = 8.0f;       // m/s² for speeding up and braking; <= 0: instant
  float angular_speed = 120.0f;    // turn rate, degrees/s; <= 0: no turning
  float stopping_distance = 0.0f;  // stops this far (along the path) before the end, m
  float base_offset = 0.0f;        // height of the object's pivot above the mesh, m
  bool is_stopped = false;         // true: stands still at once, keeping its path
  bool update_rotation = true;     // false: never turns the object

  // Plans a path to `target`; a target off the mesh (or unreachable) is replaced by the nearest
  // reachable point. False (and the old path kept) when the target is not finite, or the agent
  // is not on a mesh (logged once until it is on one again).
  bool set_destination(Vec3 target);
  // The last destination accepted by set_destination (as given, not snapped to the mesh).
  Vec3 destination() const { return destination_; }
  // The end of the current path on the mesh (the destination, or the nearest reachable point).
  Vec3 path_end() const { return path_end_; }
  bool has_path() const { return has_path_; }
  // Always false: paths are planned inside set_destination.
  bool path_pending() const { return false; }
  // True when the current path reaches the destination's mesh point (not a partial path).
  bool path_complete() const { return has_path_ && path_complete_; }
  // Distance along the path from the agent to the path's end. Infinity when there is no path
  // (never set, reset_path, warp, off the mesh). At the end it is <= stopping_distance, and
  // has_path() stays true there until a new destination, reset_path or warp.
  float remaining_distance() const;
  // Velocity of the last frame's motion, m/s (zero while stopped, arrived or frozen).
  Vec3 velocity() const { return velocity_; }
  // True when the agent is placed on the mesh.
  bool is_on_nav_mesh() const;
  // Moves the agent (and its object) to the mesh point nearest `position` and drops the path.
  // False when there is no mesh near it or the position is not finite.
  bool warp(Vec3 position);
  // Drops the path: the agent stands where it is.
  void reset_path();

  void awake() override;
  void on_enable() override;
  void on_destroy() override;
  void hash_state(StateHasher& h) const override;

  // Called by the NavService each frame with the scaled frame time.
  void step(float dt);

  struct State;  // library side (NavAgent.cpp)

 private:
  bool place(Vec3 foot);                 // finds the mesh under `foot`, resets the corridor
  bool plan(Vec3 target);                // path from the current place to `target`
  void log_off_mesh_once();
  void write_transform();
  void turn_toward(Vec3 direction, float dt);
  float measure_remaining();             // along the corridor's corners
  bool off_surface() const;              // not placed, or the foot is off the detail mesh
  bool watch_progress(float dt);         // true when a stall put the agent back on the mesh
  void restart_progress_watch();

  std::unique_ptr<State> state_;
  Vec3 destination_{0.0f};
  Vec3 path_end_{0.0f};
  Vec3 velocity_{0.0f};
  Vec3 last_written_{std::numeric_limits<float>::quiet_NaN()};
  float current_speed_ = 0.0f;
  float remaining_ = std::numeric_limits<float>::infinity();
  bool has_destination_ = false;
  bool has_path_ = false;
  bool path_complete_ = false;
  bool replan_ = false;        // re-plan to destination_ at the next step
  bool logged_off_mesh_ = false;
  bool logged_bad_position_ = false;
  float best_remaining_ = std::numeric_limits<float>::infinity();  // nearest since the last progress
  float stalled_for_ = 0.0f;   // scaled seconds without getting nearer
  uint64_t generation_ = 0;    // mesh generation the agent is placed on
  uint64_t area_generation_ = 0;  // the service's area generation the path was planned with
};

}  // namespace engine
