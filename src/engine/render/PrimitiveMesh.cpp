/*
 * Builds the vertices and indices of the built-in shapes on the CPU. build_primitive_mesh() feeds
 * one Builder: flat shapes use rect(), round ones sweep a profile from add_cap() or a straight
 * line with revolve(), and cylinder ends come from disc(). These add vertices first and then
 * triangles over them, because triangle() reads positions back to settle the winding.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Indices are 16-bit, so a mesh can hold at most 65536 vertices; the sphere, at 17 rings of 25,
// has 425.
struct Builder {
  MeshData m;
  uint16_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    m.bounding_radius = std::max(m.bounding_radius, glm::length(p));
    return static_cast<uint16_t>(m.vertex_count() - 1);
  }
  // Adds a triangle, turned so that it faces along `outward`.
  void triangle(uint16_t a, uint16_t b, uint16_t c, Vec3 outward) {
    Vec3 pa = pos(a), pb = pos(b), pc = pos(c);
    // The sign of the dot product tells which way the triangle faces. (0,0,0), (1,0,0), (0,1,0)
    // has the cross product (0,0,1), so with outward (0,0,-1) b and c are swapped.
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  Vec3 pos(uint16_t i) const {
    const float* v = &m.vertices[static_cast<size_t>(i) * MeshData::kFloatsPerVertex];
    return Vec3(v[0], v[1], v[2]);
  }
  // A flat rectangle centred on `c` spanned by half-axes u and v, facing `n`.
  void rect(Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
    uint16_t i0 = vertex(c - u - v, n, {0, 0});
    uint16_t i1 = vertex(c + u - v, n, {1, 0});
    uint16_t i2 = vertex(c + u + v, n, {1, 1});
    uint16_t i3 = vertex(c - u + v, n, {0, 1});
    triangle(i0, i1, i2, n);
    triangle(i0, i2, i3, n);
  }
  // A surface of revolution about Y through the profile points (radius, y) with their normals
  // (in the radius-y plane), from the bottom up.
  void revolve(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments) {
    uint16_t base = static_cast<uint16_t>(m.vertex_count());
    int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
      // One vertex more than segments: the last column repeats the first position with u = 1
      // instead of 0, or the texture would run backwards across the closing strip.
      for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        Vec3 dir(std::sin(a), 0.0f, std::cos(a));
        Vec3 p = dir * profile[r].x + Vec3(0.0f, profile[r].y, 0.0f);
        Vec3 n = glm::normalize(dir * normals[r].x + Vec3(0.0f, normals[r].y, 0.0f));
        vertex(p, n, {static_cast<float>(s) / segments, static_cast<float>(r) / (rings - 1)});
      }
    }
    for (int r = 0; r + 1 < rings; ++r) {
      for (int s = 0; s < segments; ++s) {
        auto at = [&](int rr, int ss) { return static_cast<uint16_t>(base + rr * (segments + 1) + ss); };
        uint16_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
        float mid = 2.0f * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
        Vec3 out(std::sin(mid), 0.0f, std::cos(mid));
        // The sum need not be unit length, as triangle() uses only the sign. At the bottom pole a
        // and b coincide and only (a, c, d) is kept; at the top c and d do, leaving (a, b, c).
        Vec2 nr = normals[r] + normals[r + 1];
        Vec3 outward = out * nr.x + Vec3(0.0f, nr.y, 0.0f);
        // Skip the degenerate triangles at the poles.
        if (profile[r].x > 1e-6f) triangle(a, b, c, outward);
        if (profile[r + 1].x > 1e-6f) triangle(a, c, d, outward);
      }
    }
  }
  // A cap has its own rim vertices even where a wall already has them, because its normals differ
  // and shared ones would round the edge.
  void disc(float y, float radius, bool up, int segments) {
    Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    uint16_t centre = vertex({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    uint16_t first = static_cast<uint16_t>(m.vertex_count());
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s)
      triangle(centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1), n);
  }
};

// Quarter circle of a hemisphere cap: (radius, y) points and normals from the equator to the pole.
void add_cap(std::vector<Vec2>& profile, std::vector<Vec2>& normals, float centre_y, float radius, bool top,
             int steps, bool include_equator) {
  // Without the equator, steps points are added instead of steps + 1. For radius 0.5, 8 steps and
  // i = 4 the angle is 45 degrees, giving (0.354, centre_y +/- 0.354).
  for (int i = include_equator ? 0 : 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps) * kPi * 0.5f;
    Vec2 n(std::cos(t), top ? std::sin(t) : -std::sin(t));
    profile.push_back(Vec2(n.x * radius, centre_y + n.y * radius));
    normals.push_back(n);
  }
}

}  // namespace

MeshData build_primitive_mesh(PrimitiveType type) {
  Builder b;
  constexpr int kSegments = 24;
  switch (type) {
    case PrimitiveType::Box: {
      // Each face: its normal, then its right and up as seen from outside (texture u and v).
      const Vec3 faces[6][3] = {
          {kRight, kForward, kUp},   {-kRight, -kForward, kUp}, {kForward, -kRight, kUp},
          {-kForward, kRight, kUp},  {kUp, kRight, kForward},   {-kUp, kRight, -kForward},
      };
      for (auto& f : faces) b.rect(f[0] * 0.5f, f[1] * 0.5f, f[2] * 0.5f, f[0]);
      break;
    }
    case PrimitiveType::Sphere: {
      std::vector<Vec2> profile, normals;
      // add_cap() runs from equator to pole, so the lower cap is reversed to meet revolve()'s
      // bottom-up order. The upper cap leaves out the equator ring, which the lower one already
      // supplied.
      add_cap(profile, normals, 0.0f, 0.5f, false, 8, true);
      std::reverse(profile.begin(), profile.end());
      std::reverse(normals.begin(), normals.end());
      add_cap(profile, normals, 0.0f, 0.5f, true, 8, false);
      b.revolve(profile, normals, kSegments);
      break;
    }
    case PrimitiveType::Capsule: {
      std::vector<Vec2> profile, normals;
      add_cap(profile, normals, -0.5f, 0.5f, false, 6, true);
      std::reverse(profile.begin(), profile.end());
      std::reverse(normals.begin(), normals.end());
      // Both equators are kept here: their rings at y = -0.5 and 0.5 are joined as the straight
      // wall.
      add_cap(profile, normals, 0.5f, 0.5f, true, 6, true);
      b.revolve(profile, normals, kSegments);
      break;
    }
    case PrimitiveType::Cylinder: {
      b.revolve({{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.0f}}, kSegments);
      b.disc(1.0f, 0.5f, true, kSegments);
      b.disc(-1.0f, 0.5f, false, kSegments);
      break;
    }
    case PrimitiveType::Plane:
      b.rect(Vec3(0.0f), Vec3(5.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 5.0f), kUp);
      break;
    case PrimitiveType::Quad:
      b.rect(Vec3(0.0f), Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f, 0.5f, 0.0f), -kForward);
      break;
  }
  // A member of a local is not moved implicitly, so without std::move the vectors would be copied.
  return std::move(b.m);
}

}  // namespace engine
