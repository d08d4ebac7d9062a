#include "scenes/HouseSurfaces.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "scenes/HouseBuilder.h"

namespace scenes {

using namespace engine;

namespace {
constexpr size_t kMaxVertices = 65532;
constexpr float kProbe = 0.05f;  // how far in front of a face its room is looked up
// Surfaces are also cut on a grid of this many metres, and each cell of a room is a mesh of its
// own: a lamp or a window's moonlight then shades only the cells that it reaches.
constexpr float kCell = 3.0f;
int cell_of(float v) { return static_cast<int>(std::floor(v / kCell)); }
}  // namespace

HouseSurfaces::HouseSurfaces(const level::Level& lvl) : lvl_(lvl) {
  for (const level::Room& r : lvl.rooms) {
    cuts_x_.insert(cuts_x_.end(), {r.min.x, r.max.x});
    cuts_z_.insert(cuts_z_.end(), {r.min.y, r.max.y});
  }
  for (auto* cuts : {&cuts_x_, &cuts_z_}) {
    if (cuts->empty()) continue;
    auto [lo_at, hi_at] = std::minmax_element(cuts->begin(), cuts->end());
    const int first = cell_of(*lo_at), last = cell_of(*hi_at) + 1;  // read before the cuts grow
    for (int k = first; k <= last; ++k) cuts->push_back(static_cast<float>(k) * kCell);
    std::sort(cuts->begin(), cuts->end());
    cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
  }
}

const level::Room* HouseSurfaces::room_at(Vec3 p) const {
  // Below the ground floor is no room indoors (the underside of the ground slab is outside).
  int storey = static_cast<int>(std::floor(p.y / lvl_.storey_height));
  const level::Room* found = nullptr;
  for (const level::Room& r : lvl_.rooms) {
    if (p.x < r.min.x || p.x > r.max.x || p.z < r.min.y || p.z > r.max.y) continue;
    // Outside rooms reach up from the ground whatever the height; rooms indoors go by storey.
    if (r.outside ? p.y < -1.0f : r.storey != storey) continue;
    if (!found || (found->outside && !r.outside)) found = &r;
  }
  return found;
}

uint32_t HouseSurfaces::room_mask(const level::Room* room) const {
  if (!room) return 0;
  auto bit = [&](const level::Room& r) {
    const size_t i = static_cast<size_t>(&r - lvl_.rooms.data());
    return i < 32 ? 1u << i : 0u;
  };
  if (!room->outside) return bit(*room);
  uint32_t mask = 0;
  for (const level::Room& r : lvl_.rooms)
    if (r.outside) mask |= bit(r);
  return mask;
}

void HouseSurfaces::add_box(Vec3 center, Vec3 size, const std::string& material, Role role) {
  Vec3 h = size * 0.5f;
  const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  if (h.y > 5e-4f && h.z > 5e-4f) {
    add_face(center + X * h.x, Z * h.z, Y * h.y, X, material, role);
    add_face(center - X * h.x, Z * h.z, Y * h.y, -X, material, role);
  }
  if (h.x > 5e-4f && h.z > 5e-4f) {
    add_face(center + Y * h.y, X * h.x, Z * h.z, Y, material, role);
    add_face(center - Y * h.y, X * h.x, Z * h.z, -Y, material, role);
  }
  if (h.x > 5e-4f && h.y > 5e-4f) {
    add_face(center + Z * h.z, X * h.x, Y * h.y, Z, material, role);
    add_face(center - Z * h.z, X * h.x, Y * h.y, -Z, material, role);
  }
}

void HouseSurfaces::add_face(Vec3 c, Vec3 u, Vec3 v, Vec3 n, const std::string& material, Role role) {
  // Split along x and z at the rooms' bounds, so that every part lies in one room.
  auto split = [&](Vec3 centre, Vec3 axis_half, Vec3 other_half, auto&& next) {
    Vec3 dir = glm::normalize(axis_half);
    float len = glm::length(axis_half);
    const std::vector<float>* cuts = std::abs(dir.x) > 0.5f ? &cuts_x_ : std::abs(dir.z) > 0.5f ? &cuts_z_ : nullptr;
    float at = glm::dot(centre, dir);
    std::vector<float> edges{at - len};
    if (cuts)
      for (float cut : *cuts)
        if (cut > at - len + 1e-3f && cut < at + len - 1e-3f) edges.push_back(cut);
    edges.push_back(at + len);
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
      float mid = (edges[i] + edges[i + 1]) * 0.5f, half = (edges[i + 1] - edges[i]) * 0.5f;
      next(centre + dir * (mid - at), dir * half, other_half);
    }
  };
  split(c, u, v, [&](Vec3 c1, Vec3 u1, Vec3 v1) {
    split(c1, v1, u1, [&](Vec3 c2, Vec3 v2, Vec3 u2) {
      const level::Room* room = room_at(c2 + n * kProbe);
      const bool indoors = room && !room->outside;
      std::string m = material;
      if (indoors) {
        const std::string* own = nullptr;
        if (role == Role::Slab && n.y > 0.5f) own = &room->floor_material;
        if (role == Role::Slab && n.y < -0.5f) own = &room->ceiling_material;
        if (role == Role::Wall && std::abs(n.y) < 0.5f) own = &room->wall_material;
        if (own && !own->empty()) m = *own;
      }
      const level::Material& lm = lvl_.materials.at(m);
      if (lm.invisible) return;
      Bucket& b = buckets_[{room ? room->name : std::string(), m, indoors, cell_of(c2.x), cell_of(c2.z)}];
      b.room = room ? room->name : "Outside";
      b.material = m;
      b.sheltered = indoors;
      b.rooms = room_mask(room);
      add_quad(b, c2, u2, v2, n, lm.texture_size);
    });
  });
}

void HouseSurfaces::add_quad(Bucket& b, Vec3 c, Vec3 u, Vec3 v, Vec3 n, float texture_size) {
  if (b.meshes.empty() || b.meshes.back()->vertex_count() + 4 > static_cast<int>(kMaxVertices))
    b.meshes.push_back(std::make_shared<MeshData>());
  MeshData& m = *b.meshes.back();
  // World-mapped texture coordinates: the two world axes in the face's plane.
  auto uv = [&](Vec3 p) {
    Vec2 t = std::abs(n.x) > 0.5f ? Vec2(p.z, p.y) : std::abs(n.y) > 0.5f ? Vec2(p.x, p.z) : Vec2(p.x, p.y);
    return t / texture_size;
  };
  const uint16_t base = static_cast<uint16_t>(m.vertex_count());
  Vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
  for (Vec3 p : corners) {
    Vec2 t = uv(p);
    m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
  }
  // (b - a) x (c - a) points out of the surface, as the renderer's own meshes wind.
  bool flip = glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), n) < 0.0f;
  uint16_t i0 = base, i1 = base + 1, i2 = base + 2, i3 = base + 3;
  if (flip) {
    m.indices.insert(m.indices.end(), {i0, i2, i1, i0, i3, i2});
  } else {
    m.indices.insert(m.indices.end(), {i0, i1, i2, i0, i2, i3});
  }
}

void HouseSurfaces::build(World& w, GameObject& parent) {
  for (auto& [key, b] : buckets_) {
    for (auto& mesh : b.meshes) {
      // Bounds: the box around every vertex.
      Vec3 lo(1e30f), hi(-1e30f);
      for (size_t i = 0; i < mesh->vertices.size(); i += MeshData::kFloatsPerVertex) {
        Vec3 p(mesh->vertices[i], mesh->vertices[i + 1], mesh->vertices[i + 2]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      mesh->bounds_center = (lo + hi) * 0.5f;
      mesh->bounding_radius = glm::length(hi - lo) * 0.5f;
      GameObject& o = w.create("Surfaces " + b.room + ": " + b.material, &parent);
      Material mat = make_material(lvl_.materials.at(b.material));
      mat.tiling = {1.0f, 1.0f};
      mat.sheltered = b.sheltered;
      MeshRenderer& mr = o.add_component<MeshRenderer>(PrimitiveType::Box, mat);
      mr.mesh = mesh;
      mr.rooms = b.rooms;
    }
  }
  buckets_.clear();
}

}  // namespace scenes
