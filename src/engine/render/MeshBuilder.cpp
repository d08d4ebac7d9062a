/*
 * Turns shape parameters into indexed triangles that gather in one growing mesh until build()
 * hands it over. A shape asks room_for() first, notes the vertex count as its base, appends its
 * points through vertex(), which applies the current transform, and joins them through triangle(),
 * which picks the winding from the normals. The shape code can therefore list corners in either
 * order, but its normals must point outward. A capsule is only a profile given to lathe(), and a
 * torus only a closed path given to tube(). The transform stays in force from shape to shape and
 * also after build().
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Two unit vectors at right angles to `t` (unit).
void frame_of(Vec3 t, Vec3& u, Vec3& v) {
  // The helper axis must not be parallel to `t`, or the cross product vanishes: Y serves unless
  // `t` is nearly vertical, then X. For t = (0, 0, 1) this gives u = (1, 0, 0) and v = (0, 1, 0).
  Vec3 a = std::abs(t.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  u = glm::normalize(glm::cross(a, t));
  v = glm::cross(t, u);
}

// Twice the signed area of a polygon (x, y).
float signed_area(const std::vector<Vec2>& p) {
  // Shoelace sum, positive for a counter-clockwise outline: the unit square from (0, 0) by way of
  // (1, 0) gives 2.
  float a = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& q = p[i];
    const Vec2& r = p[(i + 1) % p.size()];
    a += q.x * r.y - r.x * q.y;
  }
  return a;
}

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that touches a
// candidate ear blocks it.
bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
  float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a counter-clockwise simple polygon: triangles as index triples.
std::vector<int> triangulate(const std::vector<Vec2>& p) {
  std::vector<int> left(p.size());
  for (size_t i = 0; i < p.size(); ++i) left[i] = static_cast<int>(i);
  std::vector<int> out;
  int guard = static_cast<int>(p.size() * p.size()) + 8;
  while (left.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      int ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      Vec2 a = p[ia], b = p[ib], c = p[ic];
      // Zero is skipped as well: a straight corner would give a triangle without area.
      if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0.0f) continue;  // reflex corner
      bool ear = true;
      for (int j : left)
        if (j != ia && j != ib && j != ic && inside_triangle(p[j], a, b, c)) {
          ear = false;
          break;
        }
      if (!ear) continue;
      // The indices refer to the outline, not to `left`, so they stay valid while `left` shrinks.
      // A square first yields 3, 0, 1, and the remaining 1, 2, 3 are added after the loop.
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: leave the rest open
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

}  // namespace

MeshBuilder& MeshBuilder::transform(const Mat4& xf) {
  xf_ = xf;
  // Normals need the inverse transpose to stay perpendicular under uneven scale: with scale (2, 1,
  // 1), the normal (1, 1, 0) turns to (0.5, 1, 0), which vertex() then normalizes. The matrix must
  // be invertible, so no axis may be scaled to zero.
  nxf_ = glm::inverseTranspose(glm::mat3(xf));
  return *this;
}

// Indices are 16 bits wide: 65535 vertices make 65534 the highest index. The error is logged once
// per mesh, since build() clears the flag.
bool MeshBuilder::room_for(int vertices) const {
  if (vertex_count() + vertices <= 65535) return true;
  if (!overflow_logged_) log_error("MeshBuilder: more than 65535 vertices; the shape is left out");
  const_cast<MeshBuilder*>(this)->overflow_logged_ = true;
  return false;
}

uint16_t MeshBuilder::vertex(Vec3 p, Vec3 n, Vec2 uv) {
  Vec3 wp = Vec3(xf_ * Vec4(p, 1.0f));
  Vec3 wn = nxf_ * n;
  float len = glm::length(wn);
  // A normal too short to normalize becomes +Y rather than a division by zero.
  wn = len > 1e-8f ? wn / len : Vec3(0, 1, 0);
  data_.vertices.insert(data_.vertices.end(), {wp.x, wp.y, wp.z, wn.x, wn.y, wn.z, uv.x, uv.y});
  // Measured from the origin after the transform, because bounds_center stays at zero here: a
  // point at (3, 4, 0) makes the radius at least 5, however small the shape itself is.
  data_.bounding_radius = std::max(data_.bounding_radius, glm::length(wp));
  return static_cast<uint16_t>(vertex_count() - 1);
}

// Compares the face's cross product with the sum of the corner normals and swaps two corners when
// they disagree. This also keeps mirroring transforms right, as they flip the winding but not the
// outward sense of the normals.
void MeshBuilder::triangle(uint16_t a, uint16_t b, uint16_t c) {
  auto at = [&](uint16_t i) { return &data_.vertices[static_cast<size_t>(i) * MeshData::kFloatsPerVertex]; };
  const float *pa = at(a), *pb = at(b), *pc = at(c);
  Vec3 A(pa[0], pa[1], pa[2]), B(pb[0], pb[1], pb[2]), C(pc[0], pc[1], pc[2]);
  Vec3 n = Vec3(pa[3], pa[4], pa[5]) + Vec3(pb[3], pb[4], pb[5]) + Vec3(pc[3], pc[4], pc[5]);
  Vec3 cr = glm::cross(B - A, C - A);
  if (glm::dot(cr, cr) < 1e-16f) return;  // degenerate
  if (glm::dot(cr, n) < 0.0f) std::swap(b, c);
  data_.indices.insert(data_.indices.end(), {a, b, c});
}

MeshBuilder& MeshBuilder::box(Vec3 size, float bevel) {
  // The floor keeps the uv divisions by `h` below from dividing by zero on a flat box.
  Vec3 h = glm::max(size * 0.5f, Vec3(1e-5f));
  bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
  // Grid stops along one face axis: flat middle, a few steps round each edge.
  auto stops = [&](float half) {
    std::vector<float> s;
    // A sharp box needs only the two ends, so 4 vertices a face; a bevelled one has 6 stops each
    // way, so 36. Half 0.5 with bevel 0.1 gives -0.5, -0.46, -0.4, 0.4, 0.46, 0.5.
    if (bevel <= 1e-5f) return std::vector<float>{-half, half};
    for (float f : {0.0f, 0.4f, 1.0f}) s.push_back(-half + bevel * f);
    for (float f : {1.0f, 0.4f, 0.0f}) s.push_back(half - bevel * f);
    return s;
  };
  Vec3 inner = h - Vec3(bevel);
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      std::vector<float> su = stops(h[ua]), sv = stops(h[va]);
      int nu = static_cast<int>(su.size()), nv = static_cast<int>(sv.size());
      // Asked face by face, so a box that runs out of room keeps the faces already made.
      if (!room_for(nu * nv)) return *this;
      uint16_t base = static_cast<uint16_t>(vertex_count());
      for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
          Vec3 p(0.0f);
          p[axis] = sign * h[axis];
          p[ua] = su[i];
          p[va] = sv[j];
          // The rounded surface lies `bevel` away from an inner box, so each grid point is pulled
          // to that distance from its nearest inner point. With half 0.5 and bevel 0.1, (0.5, 0.5,
          // 0.4) has core (0.4, 0.4, 0.4) and lands at about (0.471, 0.471, 0.4). Neighbouring
          // faces reach the same points there, which closes the edge.
          Vec3 core = glm::clamp(p, -inner, inner);
          Vec3 d = p - core;
          Vec3 n;
          if (bevel > 1e-5f && glm::length(d) > 1e-6f) {
            n = glm::normalize(d);
            p = core + n * bevel;
          } else {
            n = Vec3(0.0f);
            n[axis] = static_cast<float>(sign);
          }
          vertex(p, n, {(su[i] / h[ua]) * 0.5f + 0.5f, (sv[j] / h[va]) * 0.5f + 0.5f});
        }
      for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i) {
          auto at = [&](int ii, int jj) { return static_cast<uint16_t>(base + jj * nu + ii); };
          triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
          triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::ellipsoid(Vec3 r, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  // One extra column repeats the seam, so that u can reach 1 there instead of jumping back to 0.
  if (!room_for((segments + 1) * (rings + 1))) return *this;
  uint16_t base = static_cast<uint16_t>(vertex_count());
  for (int j = 0; j <= rings; ++j) {
    float phi = kPi * static_cast<float>(j) / rings;  // 0 at the bottom
    float y = -std::cos(phi), s = std::sin(phi);
    for (int i = 0; i <= segments; ++i) {
      float a = 2.0f * kPi * static_cast<float>(i) / segments;
      Vec3 unit(std::sin(a) * s, y, std::cos(a) * s);
      Vec3 p = unit * r;
      // The normal is the unit direction divided by the half-axes, not the direction to the point:
      // for r = (2, 1, 1) it leans away from the long axis. The floor guards against a zero
      // half-axis.
      vertex(p, glm::normalize(unit / glm::max(r, Vec3(1e-5f))), {static_cast<float>(i) / segments, static_cast<float>(j) / rings});
    }
  }
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      auto at = [&](int ii, int jj) { return static_cast<uint16_t>(base + jj * (segments + 1) + ii); };
      triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return *this;
}

MeshBuilder& MeshBuilder::capsule(float radius, float height, int segments) {
  // Half the straight part: radius 0.5 and height 2 give 0.5. A height under two radii gives 0, so
  // the result is a sphere of that radius.
  float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<Vec2> profile;
  const int cap = 4;
  for (int k = 0; k <= cap; ++k) {
    float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(k) / cap;
    profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
  }
  // The lower cap ends and the upper one starts at full radius, so the step between the two loops
  // forms the straight wall.
  for (int k = 0; k <= cap; ++k) {
    float a = 0.5f * kPi * static_cast<float>(k) / cap;
    profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
  }
  return lathe(profile, segments);
}

MeshBuilder& MeshBuilder::lathe(const std::vector<Vec2>& profile_in, int segments) {
  // Normals are taken to the right of the profile's direction, which is outward for a profile
  // that runs from the bottom up: one given top down is turned round.
  std::vector<Vec2> profile = profile_in;
  // Only the ends are compared, so the profile may dip in between; ends at equal height keep the
  // order given.
  if (profile.size() >= 2 && profile.front().y > profile.back().y) std::reverse(profile.begin(), profile.end());
  const int n = static_cast<int>(profile.size());
  if (n < 2) return *this;
  segments = std::max(segments, 3);
  if (!room_for(n * (segments + 1) + 2 * (segments + 2))) return *this;
  // Profile normals (radius, y), from the neighbouring segments.
  std::vector<Vec2> normals(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    // The direction spans both neighbours, which smooths corners. A point given twice makes a hard
    // edge instead, because each copy then sees only the segment on its own side.
    Vec2 t = profile[static_cast<size_t>(std::min(k + 1, n - 1))] - profile[static_cast<size_t>(std::max(k - 1, 0))];
    Vec2 nn(t.y, -t.x);
    float len = glm::length(nn);
    normals[static_cast<size_t>(k)] = len > 1e-7f ? nn / len : Vec2(1.0f, 0.0f);
  }
  uint16_t base = static_cast<uint16_t>(vertex_count());
  for (int k = 0; k < n; ++k)
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / segments;
      Vec3 dir(std::sin(a), 0.0f, std::cos(a));
      const Vec2& p = profile[static_cast<size_t>(k)];
      const Vec2& q = normals[static_cast<size_t>(k)];
      vertex(dir * p.x + Vec3(0, p.y, 0), dir * q.x + Vec3(0, q.y, 0),
             {static_cast<float>(s) / segments, static_cast<float>(k) / (n - 1)});
    }
  for (int k = 0; k + 1 < n; ++k)
    for (int s = 0; s < segments; ++s) {
      auto at = [&](int kk, int ss) { return static_cast<uint16_t>(base + kk * (segments + 1) + ss); };
      triangle(at(k, s), at(k, s + 1), at(k + 1, s + 1));
      triangle(at(k, s), at(k + 1, s + 1), at(k + 1, s));
    }
  // Flat ends where the profile does not close on the axis.
  for (int end = 0; end < 2; ++end) {
    const Vec2& p = profile[static_cast<size_t>(end == 0 ? 0 : n - 1)];
    if (p.x <= 1e-5f) continue;
    Vec3 up(0.0f, end == 0 ? -1.0f : 1.0f, 0.0f);
    // The disc has vertices of its own, with a flat normal, so the rim does not blend into the
    // wall's shading.
    uint16_t centre = vertex(Vec3(0, p.y, 0), up, {0.5f, 0.5f});
    for (int s = 0; s < segments; ++s) {
      float a0 = 2.0f * kPi * static_cast<float>(s) / segments, a1 = 2.0f * kPi * static_cast<float>(s + 1) / segments;
      uint16_t i0 = vertex(Vec3(std::sin(a0) * p.x, p.y, std::cos(a0) * p.x), up, {0, 0});
      uint16_t i1 = vertex(Vec3(std::sin(a1) * p.x, p.y, std::cos(a1) * p.x), up, {1, 0});
      triangle(centre, i0, i1);
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::tube(const std::vector<Vec3>& path, float radius, int segments, bool closed) {
  const int n = static_cast<int>(path.size());
  if (n < 2) return *this;
  segments = std::max(segments, 3);
  // A closed tube repeats its first ring at the end, so v runs the full 0 to 1 and the last cells
  // join up.
  const int rings = closed ? n + 1 : n;
  if (!room_for(rings * (segments + 1))) return *this;
  uint16_t base = static_cast<uint16_t>(vertex_count());
  Vec3 prev_u(0.0f);
  for (int k = 0; k < rings; ++k) {
    int i = k % n;
    Vec3 a = path[static_cast<size_t>(closed ? (i + n - 1) % n : std::max(i - 1, 0))];
    Vec3 b = path[static_cast<size_t>(closed ? (i + 1) % n : std::min(i + 1, n - 1))];
    Vec3 t = b - a;
    if (glm::length(t) < 1e-7f) t = Vec3(0, 1, 0);
    t = glm::normalize(t);
    Vec3 u, v;
    frame_of(t, u, v);
    // Keep the ring's frame from twisting where the path turns.
    if (k > 0 && glm::length(prev_u) > 0.5f) {
      // Removes the part of the last ring's `u` that lies along the new direction: u = (1, 0, 0)
      // with t = (0.6, 0, 0.8) becomes (0.8, 0, -0.6). If the path turns to run along `u`, almost
      // nothing is left and the fresh frame stands.
      Vec3 pu = prev_u - t * glm::dot(prev_u, t);
      if (glm::length(pu) > 1e-4f) {
        u = glm::normalize(pu);
        v = glm::cross(t, u);
      }
    }
    prev_u = u;
    for (int s = 0; s <= segments; ++s) {
      float ang = 2.0f * kPi * static_cast<float>(s) / segments;
      Vec3 dir = u * std::cos(ang) + v * std::sin(ang);
      vertex(path[static_cast<size_t>(i)] + dir * radius, dir, {static_cast<float>(s) / segments, static_cast<float>(k) / (rings - 1)});
    }
  }
  for (int k = 0; k + 1 < rings; ++k)
    for (int s = 0; s < segments; ++s) {
      auto at = [&](int kk, int ss) { return static_cast<uint16_t>(base + kk * (segments + 1) + ss); };
      triangle(at(k, s), at(k, s + 1), at(k + 1, s + 1));
      triangle(at(k, s), at(k + 1, s + 1), at(k + 1, s));
    }
  return *this;
}

MeshBuilder& MeshBuilder::torus(float major, float minor, int segments, int sides) {
  std::vector<Vec3> ring;
  // The first point is not repeated at the end, since tube() closes the ring itself.
  for (int s = 0; s < segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / segments;
    ring.push_back(Vec3(std::sin(a) * major, 0.0f, std::cos(a) * major));
  }
  return tube(ring, minor, sides, true);
}

MeshBuilder& MeshBuilder::extrude(const std::vector<Vec2>& outline_in, float depth) {
  if (outline_in.size() < 3) return *this;
  std::vector<Vec2> outline = outline_in;
  // Both triangulate() and the wall normals below rely on a counter-clockwise outline.
  if (signed_area(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
  const int n = static_cast<int>(outline.size());
  if (!room_for(2 * n + 4 * n)) return *this;
  std::vector<int> tris = triangulate(outline);
  const float hz = depth * 0.5f;
  for (int face = 0; face < 2; ++face) {
    float z = face == 0 ? -hz : hz;
    Vec3 nz(0, 0, face == 0 ? -1.0f : 1.0f);
    uint16_t base = static_cast<uint16_t>(vertex_count());
    // The uv is the outline position itself, so texture scale follows the outline's units.
    for (const Vec2& p : outline) vertex(Vec3(p, z), nz, p);
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
      triangle(static_cast<uint16_t>(base + tris[t]), static_cast<uint16_t>(base + tris[t + 1]),
               static_cast<uint16_t>(base + tris[t + 2]));
  }
  for (int i = 0; i < n; ++i) {
    Vec2 a = outline[static_cast<size_t>(i)], b = outline[static_cast<size_t>((i + 1) % n)];
    Vec2 e = b - a;
    if (glm::length(e) < 1e-7f) continue;
    Vec3 nn = glm::normalize(Vec3(e.y, -e.x, 0.0f));  // outward for a counter-clockwise outline
    // Each wall has four vertices of its own, so the corners of the outline shade as hard edges.
    uint16_t i0 = vertex(Vec3(a, -hz), nn, {0, 0}), i1 = vertex(Vec3(b, -hz), nn, {1, 0});
    uint16_t i2 = vertex(Vec3(b, hz), nn, {1, 1}), i3 = vertex(Vec3(a, hz), nn, {0, 1});
    triangle(i0, i1, i2);
    triangle(i0, i2, i3);
  }
  return *this;
}

MeshBuilder& MeshBuilder::strip(const std::vector<Vec3>& left, const std::vector<Vec3>& right) {
  // Surplus points of the longer row are ignored.
  const int n = static_cast<int>(std::min(left.size(), right.size()));
  if (n < 2 || !room_for(4 * n)) return *this;
  // Each side needs its own vertices because the normals are opposite; triangle() then winds the
  // two sides opposite ways.
  for (int side = 0; side < 2; ++side) {
    uint16_t base = static_cast<uint16_t>(vertex_count());
    for (int k = 0; k < n; ++k) {
      Vec3 along = left[static_cast<size_t>(std::min(k + 1, n - 1))] - left[static_cast<size_t>(std::max(k - 1, 0))];
      Vec3 across = right[static_cast<size_t>(k)] - left[static_cast<size_t>(k)];
      Vec3 nn = glm::cross(along, across);
      // Where the rows meet in a point there is no width to take a normal from, so +Z stands in.
      nn = glm::length(nn) > 1e-8f ? glm::normalize(nn) : Vec3(0, 0, 1);
      if (side == 1) nn = -nn;
      float v = static_cast<float>(k) / (n - 1);
      vertex(left[static_cast<size_t>(k)], nn, {0, v});
      vertex(right[static_cast<size_t>(k)], nn, {1, v});
    }
    for (int k = 0; k + 1 < n; ++k) {
      // Points alternate left and right, so the first cell is a = 0, b = 1, c = 3, d = 2, in order
      // round the quad.
      uint16_t a = static_cast<uint16_t>(base + 2 * k), b = static_cast<uint16_t>(a + 1);
      uint16_t c = static_cast<uint16_t>(a + 3), d = static_cast<uint16_t>(a + 2);
      triangle(a, b, c);
      triangle(a, c, d);
    }
  }
  return *this;
}

MeshPtr MeshBuilder::build() {
  auto out = std::make_shared<MeshData>(std::move(data_));
  // Moving empties the vectors but leaves the bounding radius, which would otherwise carry over
  // into the next mesh.
  data_ = MeshData{};
  overflow_logged_ = false;
  return out;
}

}  // namespace engine
