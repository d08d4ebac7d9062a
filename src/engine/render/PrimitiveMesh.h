#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Triangle mesh of a built-in primitive: 8 floats per vertex (position, normal, uv), triangles
// whose (b - a) x (c - a) points out of the surface. Built on the CPU, so it works headless.
struct MeshData {
  static constexpr int kFloatsPerVertex = 8;
  std::vector<float> vertices;
  std::vector<uint16_t> indices;
  float bounding_radius = 0.0f;  // around bounds_center
  Vec3 bounds_center{0.0f};      // the origin for the built-in primitives

  int vertex_count() const { return static_cast<int>(vertices.size()) / kFloatsPerVertex; }
};

MeshData build_primitive_mesh(PrimitiveType type);

}  // namespace engine
