#include "scenes/HouseDressing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/HouseBuilder.h"

namespace scenes {

using namespace engine;
using Role = HouseSurfaces::Role;

namespace {
constexpr float kFrame = 0.09f;      // door casing width
constexpr float kSkirting = 0.1f;    // skirting height
constexpr float kRoomWall = 2.5f;    // walls this tall or taller are a room's (not fences, jetty sides)
}  // namespace

void HouseDressing::build() {
  group_ = &w_.create("Dressing", &root_);
  for (const level::Wall& wall : lvl_.walls) this->wall(wall);
  for (const level::Stairs& s : lvl_.stairs) stairs(s);
  for (const level::Object* o : lvl_.objects_of(level::Kind::Light)) lamp(*o);
  grounds();
  sky();
}

GameObject& HouseDressing::piece(const std::string& name, PrimitiveType type, Vec3 at, Vec3 size,
                                 const std::string& material, GameObject& parent) {
  GameObject& o = w_.create(name, &parent);
  o.transform().set_position(at);
  Vec3 scale = size;
  if (type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule) scale.y = size.y / 2.0f;
  o.transform().set_local_scale(scale);
  o.add_component<MeshRenderer>(type, make_material(lvl_.materials.at(material)));
  return o;
}

void HouseDressing::wall(const level::Wall& wall) {
  const bool along_x = wall.from.y == wall.to.y;
  const float lo = along_x ? std::min(wall.from.x, wall.to.x) : std::min(wall.from.y, wall.to.y);
  const float hi = along_x ? std::max(wall.from.x, wall.to.x) : std::max(wall.from.y, wall.to.y);
  const float line = along_x ? wall.from.y : wall.from.x;
  const float t = wall.thickness;
  // A box from a to b along the wall, y0 to y1, `depth` across it, centred `off` from its line.
  auto add = [&](float a, float b, float y0, float y1, float depth, float off, const char* material) {
    if (b - a < 1e-3f || y1 - y0 < 1e-3f) return;
    float mid = (a + b) / 2.0f;
    Vec3 c = along_x ? Vec3(mid, (y0 + y1) / 2.0f, line + off) : Vec3(line + off, (y0 + y1) / 2.0f, mid);
    Vec3 size = along_x ? Vec3(b - a, y1 - y0, depth) : Vec3(depth, y1 - y0, b - a);
    surfaces_.add_box(c, size, material, Role::Plain);
  };
  if (wall.material == "fence") {
    // Posts every two metres along a fence.
    int posts = std::max(1, static_cast<int>(std::round((hi - lo) / 2.0f)));
    for (int i = 0; i <= posts; ++i) {
      float at = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(posts);
      add(at - 0.06f, at + 0.06f, wall.y, wall.y + wall.height + 0.12f, 0.12f, 0.0f, "fence");
    }
    add(lo, hi, wall.y + wall.height - 0.08f, wall.y + wall.height, t + 0.05f, 0.0f, "fence");  // the top rail
    return;
  }
  if (wall.height < kRoomWall || !has(kTrim)) return;
  std::vector<level::Opening> openings = wall.openings;
  std::sort(openings.begin(), openings.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  // Door frames and thresholds: the casing stands in the wall beside the opening, so the doorway
  // keeps its width.
  for (const level::Opening& op : openings) {
    float a = op.at - op.width / 2.0f, b = op.at + op.width / 2.0f;
    float y0 = wall.y + op.sill, y1 = y0 + op.height;
    add(a - kFrame, a, y0, y1 + kFrame, t + 0.04f, 0.0f, kTrim);
    add(b, b + kFrame, y0, y1 + kFrame, t + 0.04f, 0.0f, kTrim);
    add(a - kFrame, b + kFrame, y1, y1 + kFrame, t + 0.04f, 0.0f, kTrim);
    if (op.sill <= 0.0f) add(a, b, wall.y, wall.y + 0.012f, t + 0.04f, 0.0f, kTrim);
  }
  // Skirting along both faces, broken by the doorways.
  float cursor = lo - t / 2.0f;
  auto skirt = [&](float a, float b) {
    for (float side : {-1.0f, 1.0f}) add(a, b, wall.y, wall.y + kSkirting, 0.02f, side * (t / 2.0f + 0.01f), kTrim);
  };
  for (const level::Opening& op : openings) {
    float a = op.at - op.width / 2.0f - kFrame;
    if (op.sill <= 0.0f) {
      skirt(cursor, a);
      cursor = op.at + op.width / 2.0f + kFrame;
    }
  }
  skirt(cursor, hi + t / 2.0f);
  for (const level::Opening& win : wall.windows) window(wall, win);
}

void HouseDressing::window(const level::Wall& wall, const level::Opening& win) {
  if (!has(kGlass)) return;
  const bool along_x = wall.from.y == wall.to.y;
  const float line = along_x ? wall.from.y : wall.from.x;
  const float t = wall.thickness;
  const float a = win.at - win.width / 2.0f, b = win.at + win.width / 2.0f;
  const float y0 = wall.y + win.sill, y1 = y0 + win.height;
  auto add = [&](float p, float q, float lo_y, float hi_y, float depth, const char* material) {
    float mid = (p + q) / 2.0f;
    Vec3 c = along_x ? Vec3(mid, (lo_y + hi_y) / 2.0f, line) : Vec3(line, (lo_y + hi_y) / 2.0f, mid);
    Vec3 size = along_x ? Vec3(q - p, hi_y - lo_y, depth) : Vec3(depth, hi_y - lo_y, q - p);
    surfaces_.add_box(c, size, material, Role::Plain);
  };
  const float f = 0.07f;
  // The pane over the wall's faces, the frame and its cross, and a deeper sill.
  add(a + f, b - f, y0 + f, y1 - f, t + 0.012f, kGlass);
  add(a, a + f, y0, y1, t + 0.06f, kTrim);
  add(b - f, b, y0, y1, t + 0.06f, kTrim);
  add(a, b, y1 - f, y1, t + 0.06f, kTrim);
  add(a - 0.05f, b + 0.05f, y0 - 0.05f, y0 + f, t + 0.16f, kTrim);
  add(win.at - 0.02f, win.at + 0.02f, y0, y1, t + 0.03f, kTrim);
  add(a, b, (y0 + y1) / 2.0f - 0.02f, (y0 + y1) / 2.0f + 0.02f, t + 0.03f, kTrim);
  // Moonlight falling in: a soft blue spot on the room's side, shining in and down.
  for (float side : {-1.0f, 1.0f}) {
    Vec3 normal = along_x ? Vec3(0.0f, 0.0f, side) : Vec3(side, 0.0f, 0.0f);
    Vec3 centre = along_x ? Vec3(win.at, (y0 + y1) / 2.0f, line) : Vec3(line, (y0 + y1) / 2.0f, win.at);
    const level::Room* room = surfaces_.room_at(centre + normal * (t / 2.0f + 0.3f));
    if (!room || room->outside) continue;
    GameObject& l = w_.create("Moonlight through a window", group_);
    l.transform().set_position(centre + normal * (t / 2.0f + 0.05f) + Vec3(0.0f, win.height * 0.4f, 0.0f));
    l.transform().look_at(centre + normal * 2.2f - Vec3(0.0f, (y0 + y1) / 2.0f - wall.y, 0.0f));
    Light& light = l.add_component<Light>(LightType::Spot);
    light.color = lvl_.environment.moon_color;
    light.intensity = 0.9f;
    light.range = 4.5f;
    light.spot_angle = 70.0f;
    light.rooms = surfaces_.room_mask(room);
  }
}

void HouseDressing::stairs(const level::Stairs& s) {
  if (!has(kTrim)) return;
  // A rail on the open side: a post on every other tread and a sloped handrail over them.
  const float x = s.x_max - 0.05f;
  for (int i = 1; i <= s.risers; i += 2) {
    float z = s.z + s.run * (static_cast<float>(i) - 0.5f);
    float y = s.y + s.rise * static_cast<float>(i);
    surfaces_.add_box(Vec3(x, y + 0.45f, z), Vec3(0.05f, 0.9f, 0.05f), "darkwood", Role::Plain);
  }
  Vec3 from(x, s.y + s.rise + 0.92f, s.z), to(x, s.top_y() + 0.92f, s.top_z());
  GameObject& rail = piece("Stair rail", PrimitiveType::Box, (from + to) * 0.5f, Vec3(1.0f), "darkwood", *group_);
  rail.transform().look_at(to);
  rail.transform().set_local_scale(Vec3(0.07f, 0.05f, glm::length(to - from) + 0.1f));
}

void HouseDressing::lamp(const level::Object& o) {
  if (!has(kTrim)) return;
  // The cord up to the nearest slab above, and a shade over the bulb.
  float ceiling = o.at.y + 0.6f;
  bool found = false;
  for (const level::Slab& slab : lvl_.floors) {
    float bottom = slab.center.y - slab.size.y / 2.0f;
    if (bottom <= o.at.y || std::abs(o.at.x - slab.center.x) > slab.size.x / 2.0f ||
        std::abs(o.at.z - slab.center.z) > slab.size.z / 2.0f)
      continue;
    if (!found || bottom < ceiling) ceiling = bottom;
    found = true;
  }
  if (!found) return;  // a lamp under the sky hangs from nothing
  float top = o.at.y + 0.16f;
  if (ceiling > top) surfaces_.add_box(Vec3(o.at.x, (top + ceiling) / 2.0f, o.at.z), Vec3(0.015f, ceiling - top, 0.015f), "darkwood", Role::Plain);
  piece("Lamp shade", PrimitiveType::Cylinder, o.at + Vec3(0.0f, 0.12f, 0.0f), Vec3(0.34f, 0.1f, 0.34f), kTrim, *group_);
}

void HouseDressing::grounds() {
  for (const level::Slab& slab : lvl_.floors) {
    if (slab.name == "Porch" && has(kTrim)) {
      // A roof on two posts over the porch.
      float x0 = slab.center.x - slab.size.x / 2.0f + 0.2f, x1 = slab.center.x + slab.size.x / 2.0f - 0.2f;
      float z = slab.center.z - slab.size.z / 2.0f + 0.2f;
      for (float x : {x0, x1}) surfaces_.add_box(Vec3(x, 1.3f, z), Vec3(0.14f, 2.6f, 0.14f), kTrim, Role::Plain);
      surfaces_.add_box(Vec3(slab.center.x, 2.65f, slab.center.z), Vec3(slab.size.x + 0.4f, 0.1f, slab.size.z + 0.2f),
                        lvl_.materials.count("roof") ? "roof" : kTrim, Role::Plain);
    }
    if (slab.name == "Jetty") {
      // Piles down into the lake every two metres on both sides.
      float z0 = slab.center.z - slab.size.z / 2.0f, z1 = slab.center.z + slab.size.z / 2.0f;
      for (float z = z0 + 0.5f; z < z1; z += 2.0f)
        for (float side : {-1.0f, 1.0f})
          surfaces_.add_box(Vec3(slab.center.x + side * (slab.size.x / 2.0f + 0.08f), -0.5f, z), Vec3(0.16f, 1.2f, 0.16f),
                            "darkwood", Role::Plain);
    }
  }
  if (!has(kBark) || !has(kLeaves)) return;
  // Trees beyond the fences, on both sides of the yard and down to the lake.
  struct Tree {
    float x, z, height;
  };
  const Tree trees[] = {{-2.5f, 3.0f, 6.0f},  {-3.5f, 10.0f, 7.5f}, {-1.5f, 17.0f, 5.5f}, {-3.0f, 23.0f, 7.0f},
                        {22.5f, 4.0f, 6.5f},  {23.5f, 12.0f, 5.5f}, {22.0f, 19.0f, 7.0f}, {24.0f, 25.0f, 6.0f},
                        {4.0f, 27.0f, 5.0f},  {14.0f, 27.5f, 6.5f}, {0.5f, 28.0f, 6.0f},  {18.0f, 28.5f, 5.5f}};
  GameObject& grove = w_.create("Trees", group_);
  for (const Tree& t : trees) {
    float trunk = t.height * 0.55f;
    piece("Trunk", PrimitiveType::Cylinder, Vec3(t.x, trunk / 2.0f, t.z), Vec3(0.35f, trunk, 0.35f), kBark, grove);
    float r = t.height * 0.32f;
    piece("Crown", PrimitiveType::Sphere, Vec3(t.x, trunk + r * 0.6f, t.z), Vec3(r * 2.0f, r * 1.7f, r * 2.0f), kLeaves, grove);
    piece("Crown", PrimitiveType::Sphere, Vec3(t.x + r * 0.5f, trunk + r * 0.2f, t.z - r * 0.3f), Vec3(r * 1.3f), kLeaves, grove);
  }
}

void HouseDressing::sky() {
  // The moon where its light comes from, and stars: drawn as sky (no light, no fog).
  GameObject& sky = w_.create("Night sky", group_);
  Quat turn = quat_from_euler(lvl_.environment.moon_direction);
  Vec3 towards_moon = -(turn * Vec3(0.0f, 0.0f, 1.0f));
  const Vec3 centre(9.0f, 0.0f, 12.0f);
  Material moon = Material::of_color(0.95f, 0.93f, 0.82f);
  moon.sky = true;
  GameObject& m = w_.create("Moon", &sky);
  m.transform().set_position(centre + towards_moon * 170.0f);
  m.transform().set_local_scale(Vec3(9.0f));
  m.add_component<MeshRenderer>(PrimitiveType::Sphere, moon);
  // Stars over the upper sky, from a fixed sequence (the same sky every night).
  uint32_t seed = 12345u;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 140; ++i) {
    float yaw = next() * 6.2831853f, pitch = 0.25f + next() * 1.2f;
    Vec3 d(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
    float k = 0.35f + 0.6f * next();
    Material star = Material::of_color(k, k, k * 1.05f);
    star.sky = true;
    GameObject& s = w_.create("Star", &sky);
    s.transform().set_position(centre + d * 175.0f);
    s.transform().set_local_scale(Vec3(0.45f + 0.5f * next()));
    s.add_component<MeshRenderer>(PrimitiveType::Box, star);
  }
}

}  // namespace scenes
