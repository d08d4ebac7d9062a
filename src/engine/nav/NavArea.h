#pragma once
// A marked part of the navigation mesh that the NavService can close to its queries and agents
// (a barred doorway, the floor under clutter that comes and goes).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A box in the object's local space, placed by its world transform (position, rotation and
// scale). At the bake, the walkable floor whose surface lies inside the box is given `area`;
// the polygons there stay part of the mesh, and they are walked while the area is open
// (NavService::set_area_open, every area starts open). Closing or opening an area needs no
// re-bake. Where the boxes of several areas overlap, the floor there belongs to all of them
// and is passable only while every one of them is open.
// Read only when baking, like NavMeshSource: moving, resizing or disabling it changes nothing
// until the next NavService::bake(). An area box that reaches no walkable floor marks nothing.
// An area outside 1..kMaxArea is logged at the bake and ignored.
class NavArea : public Behaviour {
 public:
  static constexpr int kMaxArea = 15;

  int area = 1;       // area id [Limit: 1..kMaxArea]
  Vec3 size{1.0f};    // full extents, local units
  Vec3 center{0.0f};  // centre, local units

  NavArea& set_box(int area_id, Vec3 box_size, Vec3 box_center = Vec3(0.0f));

  // True when the world point lies inside the box (its faces included).
  bool contains(Vec3 world_point) const;

  void awake() override;
};

}  // namespace engine
