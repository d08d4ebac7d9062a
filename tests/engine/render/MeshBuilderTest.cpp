// The mesh builder's shapes: their normals point out of the solid (checked against its centre
// for convex shapes, so a profile given top down or an outline turned the other way cannot
// leave a shape inside out), triangles wind with their normals, indices stay in range, a strip
// shows both faces, and the transform moves points and normals together.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// Vertices lie in one flat float array with a stride of kFloatsPerVertex; the position takes
// floats 0 to 2 of each vertex.
Vec3 pos(const MeshData& m, uint16_t i) {
  const float* v = &m.vertices[static_cast<size_t>(i) * MeshData::kFloatsPerVertex];
  return Vec3(v[0], v[1], v[2]);
}
// The normal follows the position, in floats 3 to 5 of the same vertex.
Vec3 nrm(const MeshData& m, uint16_t i) {
  const float* v = &m.vertices[static_cast<size_t>(i) * MeshData::kFloatsPerVertex + 3];
  return Vec3(v[0], v[1], v[2]);
}

TEST(MeshBuilder, ConvexShapesFaceOutOfTheirCentreAndWindWithTheirNormals) {
  struct Case {
    const char* what;
    std::function<void(MeshBuilder&)> add;
    // The inside-out check measures from this point, so it must be the solid's centre after any
    // transform the case sets.
    Vec3 centre;
  };
  const Case cases[] = {
      {"sharp box", [](MeshBuilder& b) { b.box(Vec3(0.4f, 0.2f, 0.3f)); }, Vec3(0.0f)},
      {"rounded box", [](MeshBuilder& b) { b.box(Vec3(0.4f, 0.2f, 0.3f), 0.05f); }, Vec3(0.0f)},
      {"ellipsoid", [](MeshBuilder& b) { b.ellipsoid(Vec3(0.3f, 0.1f, 0.2f)); }, Vec3(0.0f)},
      {"capsule", [](MeshBuilder& b) { b.capsule(0.1f, 0.6f); }, Vec3(0.0f)},
      {"lathe from the bottom up", [](MeshBuilder& b) { b.lathe({{0.0f, -0.2f}, {0.2f, -0.2f}, {0.25f, 0.0f}, {0.1f, 0.2f}, {0.0f, 0.2f}}); },
       Vec3(0.0f)},
      {"lathe from the top down", [](MeshBuilder& b) { b.lathe({{0.0f, 0.2f}, {0.1f, 0.2f}, {0.25f, 0.0f}, {0.2f, -0.2f}, {0.0f, -0.2f}}); },
       Vec3(0.0f)},
      {"open-ended lathe closed by discs", [](MeshBuilder& b) { b.lathe({{0.1f, -0.1f}, {0.1f, 0.1f}}); }, Vec3(0.0f)},
      {"extruded outline, counter-clockwise", [](MeshBuilder& b) { b.extrude({{-0.1f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {-0.1f, 0.1f}}, 0.1f); },
       Vec3(0.0f)},
      {"extruded outline, clockwise", [](MeshBuilder& b) { b.extrude({{-0.1f, -0.1f}, {-0.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, -0.1f}}, 0.1f); },
       Vec3(0.0f)},
      {"moved and turned box",
       [](MeshBuilder& b) {
         // The rotation applies first and the translation second, so the box turns about its own
         // centre and that centre lands exactly on (1, 2, 3). Swapped, the rotation would swing
         // the centre elsewhere.
         b.transform(glm::translate(Mat4(1.0f), Vec3(1.0f, 2.0f, 3.0f)) * glm::toMat4(quat_from_euler(Vec3(30.0f, 45.0f, 10.0f))));
         b.box(Vec3(0.2f, 0.3f, 0.4f), 0.02f);
       },
       Vec3(1.0f, 2.0f, 3.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshBuilder b;
    c.add(b);
    MeshPtr m = b.build();
    // An empty mesh would pass the loops below without checking anything.
    ASSERT_GT(m->vertex_count(), 0);
    ASSERT_FALSE(m->indices.empty());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    // The triangle loop reads vertices through these indices, so their range has to be proven
    // first.
    for (uint16_t i : m->indices) ASSERT_LT(i, m->vertex_count());
    int inward = 0;
    for (int v = 0; v < m->vertex_count(); ++v) {
      Vec3 out = pos(*m, static_cast<uint16_t>(v)) - c.centre;
      // A vertex practically at the centre has no outward direction and is skipped.
      if (glm::length(out) > 1e-4f && glm::dot(nrm(*m, static_cast<uint16_t>(v)), out) < 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      uint16_t a = m->indices[t], bb = m->indices[t + 1], cc = m->indices[t + 2];
      // The cross product is twice the triangle's area in length, so a collapsed triangle gives
      // zero and fails the strict test below. Summing the three corner normals lets curved shapes,
      // whose corners differ, be judged as a whole.
      Vec3 face = glm::cross(pos(*m, bb) - pos(*m, a), pos(*m, cc) - pos(*m, a));
      ASSERT_GT(glm::dot(face, nrm(*m, a) + nrm(*m, bb) + nrm(*m, cc)), 0.0f) << "triangle " << t / 3;
    }
    // The radius is measured from the mesh origin, not from c.centre: the moved box's centre alone
    // is sqrt(14), about 3.74, away.
    float far = 0.0f;
    for (int v = 0; v < m->vertex_count(); ++v) far = std::max(far, glm::length(pos(*m, static_cast<uint16_t>(v))));
    EXPECT_NEAR(m->bounding_radius, far, 1e-5f);
  }
}

TEST(MeshBuilder, TubesFaceAwayFromTheirPathAndStripsShowBothFaces) {
  MeshBuilder b;
  b.torus(0.3f, 0.05f);
  MeshPtr ring = b.build();
  ASSERT_GT(ring->vertex_count(), 0);
  for (int v = 0; v < ring->vertex_count(); ++v) {
    Vec3 p = pos(*ring, static_cast<uint16_t>(v));
    // A torus is not convex, so its normals are checked against the tube's path: the inner vertex
    // (0.25, 0, 0) maps to (0.3, 0, 0), and its normal must point to -x, towards the middle.
    Vec3 on_ring = glm::normalize(Vec3(p.x, 0.0f, p.z)) * 0.3f;  // the nearest point of the ring's path
    EXPECT_GT(glm::dot(nrm(*ring, static_cast<uint16_t>(v)), p - on_ring), 0.0f);
  }
  // The builder is reused, so the counts below hold only if build() left none of the ring's
  // triangles in it.
  b.strip({{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}});
  MeshPtr sheet = b.build();
  int facing_plus = 0, facing_minus = 0;
  for (size_t t = 0; t < sheet->indices.size(); t += 3) {
    Vec3 face = glm::cross(pos(*sheet, sheet->indices[t + 1]) - pos(*sheet, sheet->indices[t]),
                           pos(*sheet, sheet->indices[t + 2]) - pos(*sheet, sheet->indices[t]));
    (face.z > 0.0f ? facing_plus : facing_minus)++;
  }
  // The one quad in the z = 0 plane is two triangles, given once for each side.
  EXPECT_EQ(facing_plus, 2);
  EXPECT_EQ(facing_minus, 2);
}

TEST(MeshBuilder, AShapeThatWouldPassTheIndexLimitIsLeftOutWhole) {
  MeshBuilder b;
  // 116 ellipsoids make 65076 vertices; a 117th would make 65637, more than 16-bit indices can
  // address.
  for (int i = 0; i < 400; ++i) b.ellipsoid(Vec3(0.1f), 32, 16);  // 561 vertices each
  MeshPtr m = b.build();
  EXPECT_LE(m->vertex_count(), 65535);
  // A shape cut off partway would leave a remainder here.
  EXPECT_EQ(m->vertex_count() % 561, 0);
  for (uint16_t i : m->indices) ASSERT_LT(i, m->vertex_count());
}

}  // namespace
