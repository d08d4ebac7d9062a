/*
 * Bakes the scene's enabled sources and area boxes into a one-tile Detour mesh, answers path,
 * sampling and ray queries on it, and steps the agents each frame. A new source or area only marks
 * a bake as due; ensure_baked then runs it at the next query or frame. A bake drops the old mesh
 * first, so a failed one leaves the service empty, and it advances generation_, by which agents
 * notice that their polygon references are stale. Closed areas live in the query filter that
 * queries and agents share, so they take effect without a bake and outlast a re-bake.
 */
#include "engine/nav/NavService.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

namespace {

// A longer polygon path is cut at its far end, so its last polygon is not the goal's and find_path
// reports it as incomplete.
constexpr int kMaxPathPolys = 512;
// Size of the A* node pool; a search that uses it up returns the path to the best polygon reached
// so far, marked partial.
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxStraight = 256;
// Polygon flags: bit 0 for every walkable polygon, bit a (1..NavArea::kMaxArea) for each area
// it belongs to. Closed areas become the query filter's exclude flags.
constexpr unsigned short kWalkFlag = 1;
// Recast area ids 1..kMaxAreaSets name the distinct sets of areas that marked floor (one area,
// or several where boxes overlap); RC_WALKABLE_AREA (63) is floor in no area.
constexpr int kMaxAreaSets = RC_WALKABLE_AREA - 1;
constexpr const char* kNoGeometry =
    "Navigation mesh bake found no walkable geometry; the navigation mesh is empty";
constexpr const char* kNotFinite =
    "Navigation mesh bake skipped: a source has a position that is not finite; the navigation mesh is empty";
constexpr float kMaxCells = 8192.0f;  // per side of the bake grid
constexpr const char* kTooLarge =
    "Navigation mesh bake skipped: the sources span too large an area for the cell size; the navigation mesh is empty";
constexpr const char* kBakeFailed = "Navigation mesh bake failed; the navigation mesh is empty";

// Recast objects must go back through Recast's own free functions; with these deleters every early
// return in bake releases what it holds.
struct HeightfieldDel { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDel { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDel { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDel { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDel { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

Vec3 to_vec(const float* f) { return Vec3(f[0], f[1], f[2]); }

// FNV-1a over raw bytes: the key of the bake cache.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void vec(const std::vector<T>& v) {
    // The length goes in first so that neighbouring vectors cannot trade elements unnoticed:
    // {1,2},{3} and {1},{2,3} would otherwise feed the same bytes.
    const size_t n = v.size();
    bytes(&n, sizeof n);
    if (n) bytes(v.data(), n * sizeof(T));
  }
};

// True when the matrix maps each axis onto a world axis (turns by multiples of 90 degrees).
bool axis_aligned(const Mat4& m) {
  // The first three columns are the images of the local axes. Scaled to unit length, one along a
  // world axis has a largest component of 1, while a 45 degree turn gives about 0.707 and fails.
  // The tolerance lets roughly a quarter of a degree pass, and an axis scaled to zero fails.
  for (int c = 0; c < 3; ++c) {
    const Vec3 axis(m[c]);
    const float len = glm::length(axis);
    if (len <= 0.0f) return false;
    const Vec3 a = glm::abs(axis / len);
    if (std::max({a.x, a.y, a.z}) < 1.0f - 1e-5f) return false;
  }
  return true;
}

// Works on a copy, so the public settings keep what the caller wrote. The lower bounds on the cell
// sizes matter most: bake divides by both.
NavBakeSettings validated(NavBakeSettings s) {
  s.agent_radius = std::max(s.agent_radius, 0.01f);
  s.agent_height = std::max(s.agent_height, 0.05f);
  s.max_climb = std::max(s.max_climb, 0.0f);
  s.max_slope = std::clamp(s.max_slope, 0.0f, 89.0f);
  s.cell_size = std::max(s.cell_size, 0.01f);
  s.cell_height = std::max(s.cell_height, 0.01f);
  s.min_island_area = std::max(s.min_island_area, 0.0f);
  return s;
}

}  // namespace

float NavPath::length() const {
  float sum = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
  return sum;
}

// Owns the Detour mesh and its query. The filter and the cache are deliberately apart from them:
// reset leaves both alone, so closed areas and the last baked data survive a clear.
struct NavService::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  Vec3 bmin{0.0f}, bmax{0.0f};
  int polys = 0;

  Impl() {
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
  }
  // The last baked mesh data and the key of its input, to skip re-baking an unchanged scene.
  std::vector<unsigned char> cache;
  // Hash of the bake input that produced `cache`; meaningful only while `cache` is not empty.
  uint64_t cache_key = 0;
  int cache_polys = 0;

  ~Impl() { reset(); }
  // Makes a mesh and a query from a copy of baked mesh data.
  bool install(const std::vector<unsigned char>& blob, int npolys) {
    reset();
    // The block has to come from dtAlloc because DT_TILE_FREE_DATA hands it to the mesh, which
    // frees it with dtFree. The caller's blob stays untouched and can be installed again.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(blob.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::copy(blob.begin(), blob.end(), data);
    mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(blob.size()), DT_TILE_FREE_DATA))) {
      if (mesh) dtFreeNavMesh(mesh);
      else dtFree(data);
      mesh = nullptr;
      return false;
    }
    query = dtAllocNavMeshQuery();
    // The query is set up last and dropped on failure, so a non-null query also means a usable
    // mesh; the other methods test only the query.
    if (!query || dtStatusFailed(query->init(mesh, kMaxQueryNodes))) {
      reset();
      return false;
    }
    // The bake makes a single tile, so tile 0 holds the bounds of the whole mesh. The cast selects
    // Detour's public const getTile; the non-const overload is private.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    if (tile && tile->header) {
      bmin = to_vec(tile->header->bmin);
      bmax = to_vec(tile->header->bmax);
    }
    polys = npolys;
    return true;
  }
  // The query goes first because it refers to the mesh. The bounds keep their old values, which is
  // harmless since they are read only while a query exists.
  void reset() {
    if (query) dtFreeNavMeshQuery(query);
    if (mesh) dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    polys = 0;
  }
};

NavService::NavService(World& world) : Service(world), impl_(std::make_unique<Impl>()) {}
NavService::~NavService() = default;

// May run a due bake, which is why this and polygon_count are not const.
bool NavService::has_mesh() {
  ensure_baked();
  return impl_->query != nullptr;
}
int NavService::polygon_count() {
  ensure_baked();
  return impl_->polys;
}
// Never bakes: null until a bake has succeeded, and the pointer is dead after the next clear or
// bake, so fetch it anew instead of keeping it.
dtNavMeshQuery* NavService::detour_query() const { return impl_->query; }
const dtQueryFilter* NavService::detour_filter() const { return &impl_->filter; }

void NavService::set_area_open(int area, bool open) {
  if (area < 1 || area > NavArea::kMaxArea) {
    log_error("NavService::set_area_open: area " + std::to_string(area) + " is outside 1.." +
              std::to_string(NavArea::kMaxArea) + "; ignored");
    return;
  }
  // Area 3 owns bit 3, value 8. Since areas start at 1, bit 0 is never excluded and plain floor
  // cannot be closed by accident. A polygon in areas 1 and 3 has flags 1 + 2 + 8 = 11, and
  // excluding 8 alone is enough to reject it.
  const uint16_t bit = static_cast<uint16_t>(1u << area);
  const uint16_t closed = open ? static_cast<uint16_t>(closed_areas_ & ~bit) : static_cast<uint16_t>(closed_areas_ | bit);
  // Repeating the current state must not advance area_generation_, or every agent with a
  // destination would plan again for nothing.
  if (closed == closed_areas_) return;
  closed_areas_ = closed;
  impl_->filter.setExcludeFlags(closed_areas_);
  ++area_generation_;
}

// An id out of range marks no floor at a bake and cannot be closed, so it counts as open.
bool NavService::area_open(int area) const {
  if (area < 1 || area > NavArea::kMaxArea) return true;
  return !(closed_areas_ & (1u << area));
}

// The generation advances even if there was no mesh, so an agent that failed to find its place
// tries again after the next bake.
void NavService::clear() {
  impl_->reset();
  ++generation_;
}

bool NavService::any_source() const {
  for (NavMeshSource* s : world().find_objects_of_type<NavMeshSource>())
    if (s->enabled()) return true;
  return false;
}

void NavService::ensure_baked() {
  if (bake_due_) bake();
}

// During a scene build this leaves the bake to scene_built or to the first query. Once that build
// has baked, later additions wait for an explicit bake(), so spawning objects in play causes no
// surprise bake.
void NavService::source_added() {
  if (!scene_baked_) bake_due_ = true;
}

bool NavService::bake() {
  const auto t0 = std::chrono::steady_clock::now();
  clear();
  // Cleared before the work, so a bake that fails is not repeated by each following query and
  // frame.
  bake_due_ = false;
  // Each exit goes through here, so the time is recorded for failed and cached bakes too, and a
  // failure is logged exactly once.
  auto finish = [&](bool ok, const char* why = kBakeFailed) {
    last_bake_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) log_error(why);
    return ok;
  };

  // Gather the geometry in world space. Boxes whose axes stay axis-aligned in the world (most
  // of a house) are written into the heightfield as solid columns, which is exact and several
  // times faster than rasterizing their triangles; everything else is rasterized.
  std::vector<Vec3> verts;
  // Between sources, `tris` holds three indices for each entry of `walkable_tri`; the column
  // shortcut below relies on that to roll back.
  std::vector<int> tris;
  std::vector<unsigned char> walkable_tri;  // 1: from a walkable source
  struct Column {
    Vec3 lo, hi;
    bool walkable;
  };
  std::vector<Column> columns;
  // Starts inverted, so the first vertex sets both bounds.
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  bool any_walkable = false, finite = true;
  for (NavMeshSource* src : world().find_objects_of_type<NavMeshSource>()) {
    if (!src->enabled()) continue;
    // Whatever lies from here to the end of `verts` belongs to this source.
    const size_t first = verts.size();
    src->append_world_triangles(verts, tris);
    for (size_t i = first; i < verts.size(); ++i) {
      finite = finite && is_finite(verts[i]);
      lo = glm::min(lo, verts[i]);
      hi = glm::max(hi, verts[i]);
    }
    // A source without vertices is skipped before its walkable flag counts, so an empty floor does
    // not pass for walkable geometry.
    if (first == verts.size()) continue;
    any_walkable = any_walkable || src->walkable;
    if (src->shape == NavMeshSource::Shape::Box && axis_aligned(src->transform().local_to_world())) {
      Column c{verts[first], verts[first], src->walkable};
      for (size_t i = first; i < verts.size(); ++i) {
        c.lo = glm::min(c.lo, verts[i]);
        c.hi = glm::max(c.hi, verts[i]);
      }
      columns.push_back(c);
      // Takes the box's triangles out again. `walkable_tri` has not grown for this source yet, so
      // three times its size is where `tris` stood before. The box has already widened lo and hi,
      // so the grid still covers it.
      verts.resize(first);
      tris.resize(walkable_tri.size() * 3);
      continue;
    }
    // Only the entries added by the resize get this source's flag; those of earlier sources keep
    // theirs.
    walkable_tri.resize(tris.size() / 3, src->walkable ? 1 : 0);
  }
  if (!finite) return finish(false, kNotFinite);
  if (!any_walkable) return finish(false, kNoGeometry);

  // Area boxes: their world placement, kept inverted to test the floor's cells against them.
  struct AreaBox {
    uint16_t bit;
    Mat4 to_local;
    Vec3 lo, hi;  // local box
    Vec3 world_lo, world_hi;
  };
  std::vector<AreaBox> area_boxes;
  for (NavArea* a : world().find_objects_of_type<NavArea>()) {
    if (!a->enabled()) continue;
    if (a->area < 1 || a->area > NavArea::kMaxArea) {
      log_error("NavArea on '" + a->game_object().name() + "' has area " + std::to_string(a->area) +
                ", outside 1.." + std::to_string(NavArea::kMaxArea) + "; it marks nothing");
      continue;
    }
    const Mat4 m = a->transform().local_to_world();
    const Vec3 half = glm::abs(a->size) * 0.5f;
    // Two boxes are kept: the local one with the inverse matrix for the exact test, and a
    // world-aligned one around its corners that merely limits which cells are visited.
    AreaBox b{static_cast<uint16_t>(1u << a->area), glm::inverse(m), a->center - half, a->center + half,
              Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
    bool ok = is_finite(b.lo) && is_finite(b.hi);
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner((i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y, (i & 4) ? b.hi.z : b.lo.z);
      const Vec3 w(m * Vec4(corner, 1.0f));
      ok = ok && is_finite(w);
      b.world_lo = glm::min(b.world_lo, w);
      b.world_hi = glm::max(b.world_hi, w);
    }
    if (!ok) {
      log_error("NavArea on '" + a->game_object().name() + "' is not finite; it marks nothing");
      continue;
    }
    area_boxes.push_back(b);
  }

  const NavBakeSettings s = validated(settings);
  // Recast's grid is one tile: refuse extents that would need an absurd one (bad data).
  const Vec3 extent = hi - lo;
  // With 0.1 m cells a side may reach 819.2 m. The height check includes agent_height because the
  // grid's top is raised by it below, and span heights must stay within RC_SPAN_MAX_HEIGHT.
  if (extent.x / s.cell_size > kMaxCells || extent.z / s.cell_size > kMaxCells ||
      (extent.y + s.agent_height) / s.cell_height > RC_SPAN_MAX_HEIGHT)
    return finish(false, kTooLarge);
  // The key must cover all that shapes the mesh data, so a new bake input has to be added here or
  // stale data would be reused. Closed areas are left out on purpose: they act through the filter
  // and do not change the mesh.
  Hasher key;
  key.bytes(&s, sizeof s);
  key.vec(verts);
  key.vec(tris);
  key.vec(walkable_tri);
  for (const Column& c : columns) {  // field by field: the struct has padding
    key.bytes(&c.lo, sizeof c.lo);
    key.bytes(&c.hi, sizeof c.hi);
    key.bytes(&c.walkable, sizeof c.walkable);
  }
  for (const AreaBox& b : area_boxes) {
    key.bytes(&b.bit, sizeof b.bit);
    key.bytes(&b.to_local, sizeof b.to_local);
    key.bytes(&b.lo, sizeof b.lo);
    key.bytes(&b.hi, sizeof b.hi);
  }
  // The hash alone decides, without comparing the input. The mesh is still a new one and
  // generation_ has advanced, so agents place themselves again after a cached bake as well.
  if (cache_bakes && !impl_->cache.empty() && impl_->cache_key == key.h) {
    last_bake_cached_ = true;
    return finish(impl_->install(impl_->cache, impl_->cache_polys));
  }
  last_bake_cached_ = false;

  const int nverts = static_cast<int>(verts.size());
  const int ntris = static_cast<int>(tris.size() / 3);
  const float* vf = verts.empty() ? nullptr : &verts[0].x;

  rcConfig cfg{};
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.max_slope;
  // Rounded to the strict side: height and radius up, climb down. With ch = 0.5 and cs = 0.25, a
  // height of 1.75 becomes 4 cells, a climb of 0.7 becomes 1, and a radius of 0.3 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Recast wants this in cells: 2 square metres with 0.5 m cells are 2 / 0.25 = 8 cells.
  cfg.minRegionArea = static_cast<int>(s.min_island_area / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 20 * 20;
  // Detour's own limit per polygon; dtCreateNavMeshData refuses more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  std::copy(&lo.x, &lo.x + 3, cfg.bmin);
  std::copy(&hi.x, &hi.x + 3, cfg.bmax);
  cfg.bmax[1] += s.agent_height;  // head room above the highest floor
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // Recast's logging and timers are off; failures are reported through `finish`.
  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldDel> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return finish(false);

  std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
  // Slope marking, run per triangle so that obstacle triangles stay unwalkable.
  for (int t = 0; t < ntris; ++t)
    if (walkable_tri[t]) rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vf, nverts, &tris[t * 3], 1, &areas[t]);
  // There may be no triangles at all when each source became a column, and `vf` is then null.
  if (ntris > 0 &&
      !rcRasterizeTriangles(&ctx, vf, nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
    return finish(false);
  // Columns cover the cells they overlap, from floor(bottom) to ceil(top) like the rasterizer.
  const float ics = 1.0f / cfg.cs, ich = 1.0f / cfg.ch;
  for (const Column& c : columns) {
    // The first cell is included by floor, the last by ceil minus 1. Measured from bmin with 0.5 m
    // cells, a box from 1.2 to 2.0 covers cells 2 and 3, and does not spill into cell 4, which it
    // merely touches.
    const int x0 = std::max(0, static_cast<int>(std::floor((c.lo.x - cfg.bmin[0]) * ics)));
    const int x1 = std::min(cfg.width - 1, static_cast<int>(std::ceil((c.hi.x - cfg.bmin[0]) * ics)) - 1);
    const int z0 = std::max(0, static_cast<int>(std::floor((c.lo.z - cfg.bmin[2]) * ics)));
    const int z1 = std::min(cfg.height - 1, static_cast<int>(std::ceil((c.hi.z - cfg.bmin[2]) * ics)) - 1);
    const int smin = std::clamp(static_cast<int>(std::floor((c.lo.y - cfg.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
    // At least one unit above smin, so a box of zero height still leaves a span to stand on.
    const int smax =
        std::clamp(static_cast<int>(std::ceil((c.hi.y - cfg.bmin[1]) * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
    // A max slope of 0 makes no triangle walkable, since Recast compares strictly; columns follow
    // the same rule so that a floor's result does not depend on its route.
    const unsigned char area = c.walkable && cfg.walkableSlopeAngle > 0.0f ? RC_WALKABLE_AREA : RC_NULL_AREA;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        if (!rcAddSpan(&ctx, *solid, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                       area, cfg.walkableClimb))
          return finish(false);
  }

  // This filter can make spans walkable again, so it has to run before the ledge filter, whose
  // result it would otherwise undo. The last one removes floor with too little head room.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDel> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return finish(false);
  // The compact heightfield holds its own copy of the open space; the solid one is released early
  // to save memory.
  solid.reset();
  // Pulls the floor back from walls and edges by the agent's radius, so that queries can treat an
  // agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return finish(false);

  // Areas, after the erosion so that their floor is what agents really stand on: each walkable
  // span whose floor lies in a box takes the box's bit; each distinct set of bits becomes one
  // Recast area, which keeps its polygons apart from the plain floor's and from other sets'.
  std::vector<uint16_t> area_sets;  // Recast area id k (1-based) -> its area bits
  if (!area_boxes.empty()) {
    std::vector<uint16_t> span_bits(static_cast<size_t>(chf->spanCount), 0);
    for (const AreaBox& b : area_boxes) {
      const int x0 = std::max(0, static_cast<int>(std::floor((b.world_lo.x - chf->bmin[0]) * ics)));
      // Plain floor here, without the ceil of the columns: an extra cell does no harm, because
      // each cell's centre is tested against the box itself.
      const int x1 = std::min(chf->width - 1, static_cast<int>(std::floor((b.world_hi.x - chf->bmin[0]) * ics)));
      const int z0 = std::max(0, static_cast<int>(std::floor((b.world_lo.z - chf->bmin[2]) * ics)));
      const int z1 = std::min(chf->height - 1, static_cast<int>(std::floor((b.world_hi.z - chf->bmin[2]) * ics)));
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
          const rcCompactCell& cell = chf->cells[x + z * chf->width];
          // One cell can hold several floors above each other; each is tested at its own height,
          // so a box on one storey leaves the others alone.
          for (unsigned int i = cell.index, n = cell.index + cell.count; i < n; ++i) {
            // Blocked or eroded spans must not get an area id, which would turn them into walkable
            // floor.
            if (chf->areas[i] == RC_NULL_AREA) continue;
            // The centre of the cell at floor height: with 0.5 m cells, x = 3 lies 1.75 m from
            // bmin.
            const Vec3 p(chf->bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs, chf->bmin[1] + chf->spans[i].y * cfg.ch,
                         chf->bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs);
            const Vec3 l(b.to_local * Vec4(p, 1.0f));
            if (l.x >= b.lo.x && l.x <= b.hi.x && l.y >= b.lo.y && l.y <= b.hi.y && l.z >= b.lo.z && l.z <= b.hi.z)
              span_bits[i] |= b.bit;
          }
        }
    }
    bool too_many = false;
    for (int i = 0; i < chf->spanCount; ++i) {
      // Floor in no box keeps RC_WALKABLE_AREA.
      if (!span_bits[i]) continue;
      auto found = std::find(area_sets.begin(), area_sets.end(), span_bits[i]);
      if (found == area_sets.end()) {
        // One more id would equal RC_WALKABLE_AREA and be read as plain floor, so further sets are
        // left unmarked.
        if (static_cast<int>(area_sets.size()) >= kMaxAreaSets) {
          too_many = true;
          continue;
        }
        found = area_sets.insert(area_sets.end(), span_bits[i]);
      }
      // Ids start at 1 because 0 is RC_NULL_AREA. If the first marked span lies in area 1 alone
      // (bits 2) and a later one in areas 1 and 2 (bits 6), they get ids 1 and 2.
      chf->areas[i] = static_cast<unsigned char>(found - area_sets.begin() + 1);
    }
    if (too_many)
      log_error("Navigation mesh bake: more than " + std::to_string(kMaxAreaSets) +
                " different overlaps of nav areas; the floor of the others belongs to no area");
  }
  // The watershed partitioning in rcBuildRegions needs this distance field. The border size of 0
  // there fits a mesh of a single tile.
  if (!rcBuildDistanceField(&ctx, *chf)) return finish(false);
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return finish(false);

  std::unique_ptr<rcContourSet, ContourDel> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return finish(false);
  // Sources existed, but slope, head room or erosion left no floor, so the message is that of an
  // empty scene.
  if (cset->nconts == 0) return finish(false, kNoGeometry);
  std::unique_ptr<rcPolyMesh, PolyMeshDel> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return finish(false);
  std::unique_ptr<rcPolyMeshDetail, DetailDel> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return finish(false);
  chf.reset();
  cset.reset();
  if (pmesh->npolys == 0) return finish(false, kNoGeometry);

  for (int i = 0; i < pmesh->npolys; ++i) {
    const int area = pmesh->areas[i];
    // Translates the set's id back into area bits: a set with bits 6 gives flags 7. A polygon with
    // flags 0 never passes the filter, which asks for kWalkFlag.
    pmesh->flags[i] = area == RC_WALKABLE_AREA                                      ? kWalkFlag
                      : area >= 1 && area <= static_cast<int>(area_sets.size()) ? kWalkFlag | area_sets[area - 1]
                                                                                    : 0;
  }

  // These pointers borrow the arrays of pmesh and dmesh, which must live until dtCreateNavMeshData
  // has packed them. Agent sizes are in metres here, not in cells as in cfg.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agent_height;
  params.walkableRadius = s.agent_radius;
  params.walkableClimb = s.max_climb;
  std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
  std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // Speeds up the box searches behind findNearestPoly.
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int data_size = 0;
  if (!dtCreateNavMeshData(&params, &data, &data_size)) return finish(false);
  std::vector<unsigned char> blob(data, data + data_size);
  dtFree(data);
  if (!impl_->install(blob, pmesh->npolys)) return finish(false);
  // Stored only after a successful install, and moved only now because install reads the blob.
  if (cache_bakes) {
    impl_->cache = std::move(blob);
    impl_->cache_key = key.h;
    impl_->cache_polys = pmesh->npolys;
  }
  return finish(true);
}

// Returns 0, with `point` untouched, when there is no mesh, `p` is not finite or the box holds no
// polygon. The filter applies, so floor in a closed area is not found.
unsigned int NavService::nearest_poly(Vec3 p, Vec3 half_extents, Vec3* point) const {
  if (!impl_->query || !is_finite(p)) return 0;
  dtPolyRef ref = 0;
  float pt[3] = {p.x, p.y, p.z};
  if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, &half_extents.x, &impl_->filter, &ref, pt)) || !ref)
    return 0;
  if (point) *point = to_vec(pt);
  return ref;
}

unsigned int NavService::nearest_poly_anywhere(Vec3 p, Vec3* point) const {
  if (!impl_->query || !is_finite(p)) return 0;
  // Near first (cheap and picks the right storey), then wider, then the whole mesh.
  for (Vec3 half : {Vec3(2.0f), Vec3(10.0f, 4.0f, 10.0f)})
    if (unsigned int ref = nearest_poly(p, half, point)) return ref;
  const Vec3 lo = glm::min(impl_->bmin, p), hi = glm::max(impl_->bmax, p);
  // Measures from p to the far side of the mesh on each axis. For p.x = 20 and a mesh from 0 to
  // 10, lo is 0 and hi is 20, so the half extent is 20 + 1 and reaches all of it. The extra metre
  // keeps the box from being flat.
  const Vec3 half = glm::max(glm::abs(hi - p), glm::abs(p - lo)) + Vec3(1.0f);
  return nearest_poly(p, half, point);
}

NavPath NavService::find_path(Vec3 from, Vec3 to) {
  ensure_baked();
  NavPath out;
  if (!impl_->query || !is_finite(from) || !is_finite(to)) return out;
  Vec3 start, end;
  // The start must be within 2 m of the mesh on each axis, while the goal may be anywhere and is
  // moved to the mesh. On failure the path is returned without corners.
  const dtPolyRef start_ref = nearest_poly(from, Vec3(2.0f), &start);
  const dtPolyRef end_ref = nearest_poly_anywhere(to, &end);
  if (!start_ref || !end_ref) return out;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  dtStatus st = impl_->query->findPath(start_ref, end_ref, &start.x, &end.x, &impl_->filter, polys, &npolys,
                                       kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return out;
  out.complete = polys[npolys - 1] == end_ref && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  if (polys[npolys - 1] != end_ref) {
    // The goal is unreachable: end at the point of the last reached polygon nearest to it.
    float closest[3];
    if (dtStatusSucceed(impl_->query->closestPointOnPoly(polys[npolys - 1], &end.x, closest, nullptr)))
      end = to_vec(closest);
  }
  float straight[kMaxStraight * 3];
  int nstraight = 0;
  // Pulls the path taut through the polygons, leaving just the start, the turns and the end.
  st = impl_->query->findStraightPath(&start.x, &end.x, polys, npolys, straight, nullptr, nullptr, &nstraight,
                                      kMaxStraight);
  if (dtStatusFailed(st)) return out;
  out.corners.reserve(nstraight);
  for (int i = 0; i < nstraight; ++i) out.corners.push_back(to_vec(&straight[i * 3]));
  return out;
}

bool NavService::sample_position(Vec3 p, float max_distance, Vec3* out) {
  ensure_baked();
  // Written as a negation so that NaN is refused along with negative distances.
  if (!(max_distance >= 0.0f)) return false;
  Vec3 pt;
  if (!nearest_poly(p, Vec3(max_distance), &pt)) return false;
  // The search box reaches farther at its corners than on its axes: with a limit of 1, a point 0.9
  // away in both x and z is 1.27 away and is refused.
  if (distance(pt, p) > max_distance) return false;
  if (out) *out = pt;
  return true;
}

NavRaycastHit NavService::raycast(Vec3 from, Vec3 to) {
  ensure_baked();
  NavRaycastHit hit;
  hit.position = to;
  if (!impl_->query || !is_finite(from) || !is_finite(to)) {
    // Without a usable start the result is no hit with the position at `from`, so a caller that
    // moves there stays put.
    hit.position = from;
    return hit;
  }
  Vec3 start;
  const dtPolyRef ref = nearest_poly(from, Vec3(2.0f), &start);
  if (!ref) {
    hit.position = from;
    return hit;
  }
  float t = 0.0f, normal[3] = {0, 0, 0};
  dtPolyRef path[kMaxPathPolys];
  int npath = 0;
  if (dtStatusFailed(impl_->query->raycast(ref, &start.x, &to.x, &impl_->filter, &t, normal, path, &npath,
                                           kMaxPathPolys))) {
    hit.position = start;
    return hit;
  }
  Vec3 end = to;
  if (t <= 1.0f) {  // FLT_MAX when the target was reached
    hit.hit = true;
    // t is the fraction of the way covered: from x = 0 to x = 10 with t = 0.25, the wall is at x =
    // 2.5.
    end = start + (to - start) * t;
    hit.normal = to_vec(normal);
  }
  // Detour casts the ray in the horizontal plane, so the height is taken from the last polygon
  // crossed; if that fails, the height along the line stays. The distance below is horizontal too,
  // and counts from the snapped start.
  float h = end.y;
  if (npath > 0 && dtStatusSucceed(impl_->query->getPolyHeight(path[npath - 1], &end.x, &h))) end.y = h;
  hit.position = end;
  hit.distance = glm::length(Vec2(end.x - start.x, end.z - start.z));
  return hit;
}

void NavService::add_agent(NavAgent& agent) { agents_.emplace_back(&agent); }

void NavService::remove_agent(NavAgent& agent) {
  // Only empties the slot. Erasing it here could shift the list under the loop in
  // after_delayed_calls, which sweeps empty slots when it is done.
  for (auto& a : agents_)
    if (a.get() == &agent) a.reset();
}

void NavService::after_delayed_calls() {
  // Comes before any step, so agents do not move on a mesh that is due for replacement.
  ensure_baked();
  const float dt = world().dt();
  bool dead = false;
  // Goes by index and reads the size anew each time, so an agent added during a step does not
  // invalidate the loop.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavAgent* a = agents_[i].get();
    if (!a) {
      dead = true;
      continue;
    }
    if (a->is_active_and_enabled()) a->step(dt);
  }
  if (dead) std::erase_if(agents_, [](const Ref<NavAgent>& r) { return !r; });
}

void NavService::scene_unloading() {
  clear();
  // Closed areas belong to the scene that is leaving, so the next one starts with all of them
  // open. The bake cache is kept, and reloading the same scene can reuse it.
  if (closed_areas_) {
    closed_areas_ = 0;
    impl_->filter.setExcludeFlags(0);
    ++area_generation_;
  }
  bake_due_ = false;
  scene_baked_ = false;
}

void NavService::scene_built() {
  scene_baked_ = false;
  // Without an enabled source scene_baked_ stays false, so a source added later can still make a
  // bake due. With one it is set even if the bake failed, and a retry then needs an explicit
  // bake().
  if (any_source()) {
    bake();
    scene_baked_ = true;
  }
}

}  // namespace engine
