#pragma once
// The scene's navigation mesh: baked with Recast from the NavMeshSource components, queried
// with Detour. Only NavService.cpp and NavAgent.cpp see the libraries.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {

class NavAgent;
}  // namespace engine

// Detour types, named only by the library side of the agent (NavAgent.cpp).
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// Bake settings, validated once per bake (values below their limit are raised to it).
struct NavBakeSettings {
  // Metres kept clear of walls and edges [Limit: > 0]. Openings narrower than about
  // 2 x radius + 2 cells (1.0 m with the defaults) are closed to agents.
  float agent_radius = 0.4f;
  float agent_height = 1.8f;    // metres of head room needed above a walkable surface [Limit: > 0]
  float max_climb = 0.4f;       // highest step walked up or down, metres [Limit: >= 0]
  float max_slope = 45.0f;      // steepest walkable slope, degrees [Limit: 0..89]
  float cell_size = 0.1f;       // horizontal voxel size, metres; smaller is finer and slower [Limit: > 0]
  float cell_height = 0.1f;     // vertical voxel size, metres [Limit: > 0]
  float min_island_area = 1.0f; // walkable islands smaller than this (m²) are dropped (table tops)
};

// A path along the mesh: the corners from start to end (both included). `complete` is false
// when the goal could not be reached and the path ends at the nearest reachable point.
struct NavPath {
  std::vector<Vec3> corners;
  bool complete = false;
  bool empty() const { return corners.empty(); }
  float length() const;
};

// Result of a straight walk along the mesh surface.
struct NavRaycastHit {
  bool hit = false;      // true when an edge of the mesh stopped the walk before the target
  Vec3 position{0.0f};   // where the walk stopped (the target when nothing was hit)
  Vec3 normal{0.0f};     // edge normal at the hit (zero when nothing was hit)
  float distance = 0.0f; // horizontal distance walked
};

// World service: world.service<NavService>(). The mesh is baked automatically:
// - when a scene has been built, from the enabled NavMeshSource components of its active objects;
// - otherwise (the scene build did not bake, or no scene: tests, tools) a NavMeshSource that
//   wakes marks the mesh stale, and it is re-baked on next use (a query, an agent, the frame).
// Moving, disabling or destroying a source later changes nothing until an explicit bake().
// Agents are moved in after_delayed_calls in scaled time.
//
// Nav areas (NavArea components, baked with the sources) mark parts of the mesh that can be
// closed without a re-bake. A closed area is as if its polygons were not there for every query
// and agent: find_path goes round it, or, when the goal lies only beyond it, returns a partial
// path (complete = false) to the reachable point nearest the goal; sample_position finds the
// nearest point outside it; raycast stops at its edge. Agents re-plan to their destinations at
// their next step whenever an area opens or closes, so a path through an area that closed is
// dropped, and a partial path becomes whole once the way opens. Every area is open after a
// scene unloads.
class NavService : public Service {
 public:
  explicit NavService(World& world);
  ~NavService() override;

  NavBakeSettings settings;
  // Keep the last bake and reuse it when a bake sees the same geometry and settings (reloading
  // an unchanged scene costs no bake).
  bool cache_bakes = true;

  // Bakes from every enabled NavMeshSource of an active object. Returns has_mesh(). With no
  // walkable geometry it logs one error and leaves an empty mesh (queries then find nothing).
  bool bake();
  void clear();
  // Both bake first if a bake is due.
  bool has_mesh();
  int polygon_count();
  // Milliseconds the last bake took (0 before any bake).
  double last_bake_ms() const { return last_bake_ms_; }
  // True when the last bake reused the cached mesh.
  bool last_bake_cached() const { return last_bake_cached_; }
  // Bumped by each bake or clear; agents re-plan when it changes.
  uint64_t generation() const { return generation_; }

  // Path from the mesh point nearest `from` to the reachable point nearest `to`. Empty when
  // there is no mesh or either end is far from it (see sample_position).
  NavPath find_path(Vec3 from, Vec3 to);
  // Nearest point on the mesh within `max_distance` of p; false when there is none.
  bool sample_position(Vec3 p, float max_distance, Vec3* out);
  // Walks from `from` (projected onto the mesh) straight towards `to` along the surface.
  NavRaycastHit raycast(Vec3 from, Vec3 to);

  // Opens or closes nav area `area` (1..NavArea::kMaxArea; others are logged and ignored) for
  // every query and agent, at once and without a re-bake. Areas not in the mesh can be set too;
  // the setting holds for later bakes of the scene.
  void set_area_open(int area, bool open);
  bool area_open(int area) const;
  // Bumped whenever an area opens or closes; agents re-plan when it changes.
  uint64_t area_generation() const { return area_generation_; }

  // Bakes now if a bake is due (see above). Called by queries and agents.
  void ensure_baked();
  // Called by a NavMeshSource or NavArea when it wakes.
  void source_added();

  void after_delayed_calls() override;
  void scene_unloading() override;
  void scene_built() override;

  // Agents register themselves; they are moved in registration order.
  void add_agent(NavAgent& agent);
  void remove_agent(NavAgent& agent);

  // Library side, for NavAgent.cpp only (null without a mesh). The filter leaves out the
  // closed areas.
  dtNavMeshQuery* detour_query() const;
  const dtQueryFilter* detour_filter() const;
  // Nearest polygon to p within the half extents (0 when none); writes the point on it.
  unsigned int nearest_poly(Vec3 p, Vec3 half_extents, Vec3* point) const;
  // Like nearest_poly, widening the search up to the whole mesh: where a destination goes.
  unsigned int nearest_poly_anywhere(Vec3 p, Vec3* point) const;

 private:
  struct Impl;
  bool any_source() const;

  std::unique_ptr<Impl> impl_;
  std::vector<Ref<NavAgent>> agents_;
  bool bake_due_ = false;     // a source woke since the last bake, outside a baked scene build
  bool scene_baked_ = false;  // the current scene's build baked the mesh
  uint64_t generation_ = 0;
  uint64_t area_generation_ = 0;
  uint16_t closed_areas_ = 0;  // bit a: area a is closed
  double last_bake_ms_ = 0.0;
  bool last_bake_cached_ = false;
};

}  // namespace engine
