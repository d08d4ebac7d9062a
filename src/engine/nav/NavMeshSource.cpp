#include "engine/nav/NavMeshSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavService.h"

namespace engine {

NavMeshSource& NavMeshSource::set_box(Vec3 box_size, Vec3 box_center) {
  shape = Shape::Box;
  size = box_size;
  center = box_center;
  return *this;
}

NavMeshSource& NavMeshSource::set_triangles(std::vector<Vec3> local_vertices, std::vector<int> triangle_indices) {
  shape = Shape::Triangles;
  vertices = std::move(local_vertices);
  indices = std::move(triangle_indices);
  return *this;
}

void NavMeshSource::append_world_triangles(std::vector<Vec3>& out_vertices, std::vector<int>& out_indices) const {
  const Mat4 m = transform().local_to_world();
  const int base = static_cast<int>(out_vertices.size());
  auto put = [&](Vec3 local) { out_vertices.push_back(Vec3(m * Vec4(local, 1.0f))); };

  if (shape == Shape::Box) {
    const Vec3 h = size * 0.5f;
    // Corner i: bit 0 chooses +x, bit 1 +y, bit 2 +z.
    for (int i = 0; i < 8; ++i)
      put(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Faces wound so that (v1 - v0) x (v2 - v0) points out of the box.
    static const int kFaces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // +y (top)
        {0, 1, 5}, {0, 5, 4},  // -y
        {1, 3, 7}, {1, 7, 5},  // +x
        {0, 4, 6}, {0, 6, 2},  // -x
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 2, 3}, {0, 3, 1},  // -z
    };
    // A mirroring scale (odd number of negative axes) turns the winding inside out.
    const bool mirrored = glm::determinant(Mat4(m)) < 0.0f;
    for (const auto& f : kFaces) {
      out_indices.push_back(base + f[0]);
      out_indices.push_back(base + (mirrored ? f[2] : f[1]));
      out_indices.push_back(base + (mirrored ? f[1] : f[2]));
    }
    return;
  }

  for (const Vec3& v : vertices) put(v);
  const int n = static_cast<int>(vertices.size());
  const bool mirrored = glm::determinant(Mat4(m)) < 0.0f;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    if (mirrored) std::swap(b, c);
    out_indices.push_back(base + a);
    out_indices.push_back(base + b);
    out_indices.push_back(base + c);
  }
}

void NavMeshSource::awake() {
  // Creates the service if the scene builder never touched it, so the mesh still gets baked
  // (on first use).
  world().service<NavService>().source_added();
}

}  // namespace engine
