/*
 * Draws posed meshes into RGBA pixels on the processor, with a depth buffer and simple lighting.
 * figure_items poses a figure and pairs each part's mesh with its matrix and colours; draw_picture
 * turns them to the view, fits their joint extent to the picture, fills the triangles at three
 * samples per pixel side and averages these down. picture_sprite wraps the result as a sprite. The
 * fit needs the bounds of all the triangles, so they are collected before the first is drawn.
 */
#include "figures/Picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "figures/FigureBuilder.h"

namespace figures {

using namespace engine;

std::vector<uint8_t> draw_picture(const std::vector<PictureItem>& items, int width, int height, const PictureView& view) {
  width = std::clamp(width, 1, 2048);
  height = std::clamp(height, 1, 2048);
  constexpr int kSs = 3;  // samples per pixel side
  const int W = width * kSs, H = height * kSs;
  // The right-hand factor acts first: the model is turned about its own upright axis, then tilted
  // about the picture's horizontal. Swapped, the tilt would lean sideways as yaw grows.
  const Mat4 turn = glm::toMat4(quat_from_euler(Vec3(view.pitch, 0.0f, 0.0f))) * glm::toMat4(quat_from_euler(Vec3(0.0f, -view.yaw, 0.0f)));
  // View space: x right, y up, z towards the viewer (the model's front faces us at yaw 0). The
  // model's +Z (its front) should come to +z: we look along -Z from in front, which mirrors x.
  auto to_view = [&](Vec3 p) {
    Vec3 q = Vec3(turn * Vec4(p, 1.0f));
    return Vec3(-q.x, q.y, q.z);
  };
  struct Tri {
    Vec3 a, b, c;
    Vec3 na, nb, nc;
    size_t item;
  };
  std::vector<Tri> tris;
  Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (size_t i = 0; i < items.size(); ++i) {
    const PictureItem& it = items[i];
    if (!it.mesh) continue;
    const MeshData& m = *it.mesh;
    // The inverse transpose keeps normals at right angles to their surface when a part is scaled
    // unevenly.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
    auto vert = [&](uint16_t k, Vec3& p, Vec3& n) {
      const float* v = &m.vertices[static_cast<size_t>(k) * MeshData::kFloatsPerVertex];
      p = to_view(Vec3(it.model * Vec4(v[0], v[1], v[2], 1.0f)));
      Vec3 wn = nm * Vec3(v[3], v[4], v[5]);
      n = to_view(wn) - to_view(Vec3(0.0f));
      float len = glm::length(n);
      // A normal of no length can't be normalised, so it is taken to face the viewer.
      n = len > 1e-8f ? n / len : Vec3(0, 0, 1);
    };
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      Tri tr;
      vert(m.indices[t], tr.a, tr.na);
      vert(m.indices[t + 1], tr.b, tr.nb);
      vert(m.indices[t + 2], tr.c, tr.nc);
      tr.item = i;
      for (const Vec3& p : {tr.a, tr.b, tr.c}) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
      }
      tris.push_back(tr);
    }
  }
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
  // With nothing to draw the bounds were never set; the picture stays fully transparent.
  if (tris.empty()) return out;
  // Fit the model's extent into the picture, centred, keeping its proportions.
  Vec2 ext = glm::max(hi - lo, Vec2(1e-4f));
  float usable = 1.0f - 2.0f * std::clamp(view.margin, 0.0f, 0.4f);
  // The tighter direction decides. A 96 pixel side has 288 samples, and a margin of 0.08 leaves
  // about 242 of them to the model.
  float scale = std::min(W * usable / ext.x, H * usable / ext.y);
  Vec2 centre = (lo + hi) * 0.5f;
  auto to_px = [&](Vec3 p) { return Vec3((p.x - centre.x) * scale + W * 0.5f, (centre.y - p.y) * scale + H * 0.5f, p.z); };
  std::vector<float> depth(static_cast<size_t>(W) * H, -std::numeric_limits<float>::max());
  std::vector<Vec3> colour(static_cast<size_t>(W) * H, Vec3(0.0f));
  const Vec3 light = glm::normalize(view.light);
  for (const Tri& t : tris) {
    Vec3 a = to_px(t.a), b = to_px(t.b), c = to_px(t.c);
    // Signed, and its sign depends on the winding. Dividing by it makes the weights positive
    // inside either way, so triangles seen from behind are drawn too.
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-9f) continue;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const PictureItem& it = items[t.item];
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        float w2 = 1.0f - w0 - w1;
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        float z = w0 * a.z + w1 * b.z + w2 * c.z;
        size_t k = static_cast<size_t>(y) * W + x;
        // Larger z is nearer the viewer; at equal depth the triangle drawn first stays.
        if (z <= depth[k]) continue;
        Vec3 n = glm::normalize(w0 * t.na + w1 * t.nb + w2 * t.nc);
        if (n.z < 0.0f) n = -n;  // the back of a two-sided strip
        float diffuse = std::max(0.0f, glm::dot(n, light));
        // Grows from nothing where the surface faces the viewer to full strength at its outline.
        float rim = view.rim * std::pow(1.0f - std::clamp(n.z, 0.0f, 1.0f), 2.0f);
        Vec3 base = Vec3(it.color);
        depth[k] = z;
        // Full light gives 1.08 times the base colour before rim and emission, so values may pass
        // 1 here; they are clamped after averaging.
        colour[k] = base * (0.28f + 0.8f * diffuse) + Vec3(rim) * (0.35f + 0.65f * base) + it.emission;
      }
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Vec3 sum(0.0f);
      int hits = 0;
      for (int sy = 0; sy < kSs; ++sy)
        for (int sx = 0; sx < kSs; ++sx) {
          size_t k = static_cast<size_t>(y * kSs + sy) * W + (x * kSs + sx);
          // The starting depth doubles as the mark of an untouched sample, since a drawn one
          // always has a greater depth.
          if (depth[k] == -std::numeric_limits<float>::max()) continue;
          sum += colour[k];
          ++hits;
        }
      uint8_t* px = &out[(static_cast<size_t>(y) * width + x) * 4];
      if (hits == 0) continue;
      // Averaged over the hits alone, so edge pixels aren't darkened by empty samples. Coverage
      // goes into alpha instead: 4 hits of 9 give 113.
      Vec3 c = glm::clamp(sum / static_cast<float>(hits), Vec3(0.0f), Vec3(1.0f));
      px[0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
      px[1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
      px[2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
      px[3] = static_cast<uint8_t>(hits * 255 / (kSs * kSs));
    }
  return out;
}

SpritePtr picture_sprite(const std::vector<PictureItem>& items, int width, int height, const PictureView& view,
                         const std::string& name) {
  return Sprite::from_pixels(width, height, draw_picture(items, width, height, view), name);
}

// Meshes, matrices and materials are all looked up by part index, so the three must keep the order
// of f.parts.
std::vector<PictureItem> figure_items(const Figure& f, const Clip* clip, float seconds) {
  Pose pose = sample_pose(f, clip, seconds);
  std::vector<Mat4> world = part_matrices(f, pose);
  const auto& meshes = part_meshes(f);
  std::vector<PictureItem> items;
  for (size_t i = 0; i < f.parts.size(); ++i) {
    engine::Material m = render_material(f, static_cast<int>(i));
    items.push_back({meshes[i], world[i], m.color, m.emission});
  }
  return items;
}

}  // namespace figures
