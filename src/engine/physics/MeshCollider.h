#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Static triangle mesh (floors, stairs, walls made of many faces). Vertices are in the object's
// local space and follow its transform and scale. Triangles collide on both faces. A mesh collider
// is always static geometry: it never joins a rigid body, and as a trigger it only detects
// boxes, spheres, capsules and controllers (not other meshes).
class MeshCollider : public Collider {
 public:
  Kind kind() const override { return Kind::Mesh; }
  // `indices` lists three vertex indexes per triangle. A mesh with an index out of range, a
  // count that is not a multiple of 3, or a non-finite vertex logs an error and stays empty.
  void set_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  int triangle_count() const { return static_cast<int>(indices_.size() / 3); }

  Vec3 closest_point(Vec3 point) const override;   // nearest point of the bounds
  bool contains_point(Vec3 point) const override { return false; }

 protected:
  Bounds compute_bounds() const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
