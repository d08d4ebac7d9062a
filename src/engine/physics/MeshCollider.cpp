/*
 * Checks and stores a triangle mesh, and derives its world bounds from the transformed vertices.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void MeshCollider::set_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  bool ok = indices.size() % 3 == 0;
  for (uint32_t i : indices) ok = ok && i < vertices.size();
  for (const Vec3& v : vertices) ok = ok && is_finite(v);
  // With 3 vertices, the indices 0, 1, 3 are refused. A refused mesh still replaces the former
  // one, and the service is told of the change.
  if (!ok) {
    log_error("MeshCollider on '" + game_object().name() +
              "': the mesh has a bad index, an index count that is not a multiple of 3, or a non-finite vertex; "
              "it is left empty");
    vertices.clear();
    indices.clear();
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shape_changed();
}

Bounds MeshCollider::compute_bounds() const {
  Vec3 c = world_center();
  if (vertices_.empty()) return {c, c};
  Quat r = transform().rotation();
  Vec3 s = transform().lossy_scale();
  Vec3 origin = transform().position();
  // The box starts at a real vertex, so it does not stretch to the object's origin. The centre is
  // added before scaling, which scales the offset too.
  Vec3 first = origin + r * ((vertices_[0] + center()) * s);
  Bounds b{first, first};
  for (const Vec3& v : vertices_) b.encapsulate(origin + r * ((v + center()) * s));
  return b;
}

Vec3 MeshCollider::closest_point(Vec3 point) const {
  Bounds b = compute_bounds();
  return glm::clamp(point, b.min, b.max);
}

}  // namespace engine
