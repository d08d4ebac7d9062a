#pragma once
// Static geometry that the navigation mesh is baked from: floors, stairs, walls, furniture.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Marks walkable or blocking geometry for the navmesh bake, in the object's local space and
// placed by its world transform (position, rotation and scale). Read only when baking: moving
// or disabling it afterwards changes nothing until the next NavService::bake().
// Upward-facing surfaces no steeper than the bake's max slope become walkable; everything
// else blocks. An obstacle (walkable = false) blocks and is never walked on.
class NavMeshSource : public Behaviour {
 public:
  enum class Shape { Box, Triangles };

  Shape shape = Shape::Box;
  Vec3 size{1.0f};    // box: full extents, local units
  Vec3 center{0.0f};  // box: centre, local units
  // Triangles: local vertices and three indices per triangle. The side where the normal
  // (v1 - v0) x (v2 - v0) points is the surface's top.
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  bool walkable = true;

  NavMeshSource& set_box(Vec3 box_size, Vec3 box_center = Vec3(0.0f));
  NavMeshSource& set_triangles(std::vector<Vec3> local_vertices, std::vector<int> triangle_indices);

  // Appends this source's triangles in world space (indices offset into `out_vertices`).
  // Invalid indices are skipped.
  void append_world_triangles(std::vector<Vec3>& out_vertices, std::vector<int>& out_indices) const;

  void awake() override;
};

}  // namespace engine
