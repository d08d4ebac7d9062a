#pragma once
// Builds triangle meshes in code from a few shapes, each placed by a transform: boxes with
// rounded edges, ellipsoids, surfaces of revolution, tubes along a path, extruded outlines and
// thin two-sided strips. The result is a MeshData (8 floats per vertex, outward winding as the
// primitives have), so it works headless and a MeshRenderer can draw it.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

using MeshPtr = std::shared_ptr<const MeshData>;

class MeshBuilder {
 public:
  // Every shape added next is moved by `xf` (points and normals); identity at first.
  MeshBuilder& transform(const Mat4& xf);
  MeshBuilder& reset_transform() { return transform(Mat4(1.0f)); }

  // A box of `size` centred on the origin, its edges rounded with radius `bevel`
  // [Limit: 0 .. half the smallest side].
  MeshBuilder& box(Vec3 size, float bevel = 0.0f);
  // An ellipsoid with half-axes `radii` [Limit: segments >= 3, rings >= 2].
  MeshBuilder& ellipsoid(Vec3 radii, int segments = 14, int rings = 8);
  // A capsule along Y: total `height` (>= 2 radius), centred on the origin.
  MeshBuilder& capsule(float radius, float height, int segments = 12);
  // A surface of revolution about Y of the profile points (radius, y), from the bottom up (a
  // profile given top down is turned round). An end with a radius above zero is closed with a
  // flat disc.
  MeshBuilder& lathe(const std::vector<Vec2>& profile, int segments = 16);
  // A round tube of `radius` along the path (at least 2 points); `closed` joins its ends (a ring).
  // Open ends are left open (hide them in other parts or keep them thin).
  MeshBuilder& tube(const std::vector<Vec3>& path, float radius, int segments = 8, bool closed = false);
  // A torus in the XZ plane: ring radius `major`, tube radius `minor`.
  MeshBuilder& torus(float major, float minor, int segments = 24, int sides = 8);
  // The simple polygon `outline` (x, y; either winding) extruded `depth` along Z, centred on z = 0.
  MeshBuilder& extrude(const std::vector<Vec2>& outline, float depth);
  // A thin two-sided strip between the point rows `left` and `right` (same length, >= 2): cloth,
  // hair, paper.
  MeshBuilder& strip(const std::vector<Vec3>& left, const std::vector<Vec3>& right);

  // Vertex count so far; a mesh holds at most 65535.
  int vertex_count() const { return static_cast<int>(data_.vertices.size()) / MeshData::kFloatsPerVertex; }
  const MeshData& data() const { return data_; }
  // The mesh made so far (the builder is left empty).
  MeshPtr build();

 private:
  uint16_t vertex(Vec3 p, Vec3 n, Vec2 uv);
  // A triangle turned to face the mean normal of its corners.
  void triangle(uint16_t a, uint16_t b, uint16_t c);
  bool room_for(int vertices) const;

  MeshData data_;
  Mat4 xf_{1.0f};
  glm::mat3 nxf_{1.0f};
  bool overflow_logged_ = false;
};

}  // namespace engine
