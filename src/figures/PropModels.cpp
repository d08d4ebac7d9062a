#include "figures/PropModels.h"

#include <cmath>
#include <map>

namespace figures {

namespace {

constexpr float kPi = 3.14159265358979f;

Figure one_bone(const char* name) {
  Figure f;
  f.name = name;
  f.bones.push_back({"Item", -1, Vec3(0.0f)});
  return f;
}
int mat(Figure& f, Vec4 c, Vec3 e = Vec3(0.0f)) {
  f.materials.push_back({c, e});
  return static_cast<int>(f.materials.size()) - 1;
}
void part(Figure& f, const char* name, Shape s, int m, Vec3 at = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
  f.parts.push_back({name, 0, std::move(s), m, at, euler});
}
Shape box(Vec3 size, float bevel) {
  Shape s;
  s.kind = ShapeKind::Box, s.size = size, s.bevel = bevel;
  return s;
}
Shape tube(std::vector<Vec3> path, float r, bool closed = false) {
  Shape s;
  s.kind = ShapeKind::Tube, s.path = std::move(path), s.radius = r, s.closed = closed;
  return s;
}
Shape lathe(std::vector<Vec2> p) {
  Shape s;
  s.kind = ShapeKind::Lathe, s.profile = std::move(p);
  return s;
}
Shape ell(Vec3 r) {
  Shape s;
  s.kind = ShapeKind::Ellipsoid, s.size = r;
  return s;
}
// An oval ring in the XY plane (a chain link), `w` by `h`, wire radius `r`.
Shape link(float w, float h, float r) {
  std::vector<Vec3> ring;
  for (int i = 0; i < 14; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / 14.0f;
    ring.push_back(Vec3(std::cos(a) * w * 0.5f, std::sin(a) * h * 0.5f, 0.0f));
  }
  return tube(ring, r, true);
}

}  // namespace

const Figure& padlock_model() {
  static const Figure f = [] {
    Figure p = one_bone("Padlock");
    int brass = mat(p, {0.72f, 0.58f, 0.22f, 1}, {0.08f, 0.06f, 0.02f});
    int steel = mat(p, {0.62f, 0.63f, 0.66f, 1});
    int hole = mat(p, {0.03f, 0.03f, 0.03f, 1});
    part(p, "Body", box(Vec3(0.1f, 0.08f, 0.04f), 0.012f), brass, Vec3(0.0f, -0.03f, 0.0f));
    std::vector<Vec3> shackle;
    for (int i = 0; i <= 10; ++i) {
      float a = kPi * static_cast<float>(i) / 10.0f;
      shackle.push_back(Vec3(std::cos(a) * 0.032f, 0.03f + std::sin(a) * 0.032f, 0.0f));
    }
    shackle.insert(shackle.begin(), Vec3(0.032f, 0.0f, 0.0f));
    shackle.push_back(Vec3(-0.032f, 0.0f, 0.0f));
    part(p, "Shackle", tube(shackle, 0.007f), steel, Vec3(0.0f, 0.0f, 0.0f));
    part(p, "Keyhole", ell(Vec3(0.007f, 0.007f, 0.004f)), hole, Vec3(0.0f, -0.025f, 0.02f));
    part(p, "Keyway", box(Vec3(0.004f, 0.016f, 0.004f), 0.0f), hole, Vec3(0.0f, -0.036f, 0.02f));
    return p;
  }();
  return f;
}

const Figure& chain_model(float length) {
  static std::map<int, Figure> cache;
  int cm = static_cast<int>(std::lround(length * 100.0f));
  auto it = cache.find(cm);
  if (it != cache.end()) return it->second;
  Figure c = one_bone("Chain");
  int steel = mat(c, {0.5f, 0.5f, 0.53f, 1}, {0.04f, 0.04f, 0.04f});
  const float pitch = 0.045f;
  int n = std::max(2, static_cast<int>(length / pitch));
  for (int i = 0; i < n; ++i) {
    float x = -length * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
    part(c, "Link", link(0.06f, 0.032f, 0.005f), steel, Vec3(x, 0.0f, 0.0f), Vec3(i % 2 ? 90.0f : 0.0f, 0.0f, 0.0f));
  }
  return cache[cm] = std::move(c);
}

const Figure& plank_model(float length) {
  static std::map<int, Figure> cache;
  int cm = static_cast<int>(std::lround(length * 100.0f));
  auto it = cache.find(cm);
  if (it != cache.end()) return it->second;
  Figure p = one_bone("Plank");
  int wood = mat(p, {0.36f, 0.26f, 0.14f, 1});
  int grain = mat(p, {0.24f, 0.16f, 0.08f, 1});
  int nail = mat(p, {0.35f, 0.35f, 0.37f, 1});
  part(p, "Board", box(Vec3(length, 0.16f, 0.045f), 0.012f), wood);
  for (float y : {-0.035f, 0.03f}) part(p, "Grain", box(Vec3(length * 0.9f, 0.006f, 0.002f), 0.0f), grain, Vec3(0.0f, y, 0.0235f));
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.04f, 0.04f})
      part(p, "Nail", lathe({{0.0f, 0.0f}, {0.009f, 0.0f}, {0.008f, 0.004f}, {0.0f, 0.005f}}), nail,
           Vec3(x * (length - 0.1f), y, 0.0225f), Vec3(90.0f, 0.0f, 0.0f));
  return cache[cm] = std::move(p);
}

const Figure& keypad_model() {
  static const Figure f = [] {
    Figure k = one_bone("Keypad");
    int panel = mat(k, {0.1f, 0.11f, 0.13f, 1});
    int key = mat(k, {0.55f, 0.56f, 0.58f, 1}, {0.05f, 0.05f, 0.06f});
    int lamp = mat(k, {0.9f, 0.1f, 0.05f, 1}, {0.8f, 0.05f, 0.02f});
    int screen = mat(k, {0.05f, 0.25f, 0.12f, 1}, {0.03f, 0.2f, 0.08f});
    part(k, "Panel", box(Vec3(0.16f, 0.22f, 0.04f), 0.01f), panel);
    part(k, "Screen", box(Vec3(0.11f, 0.035f, 0.006f), 0.002f), screen, Vec3(0.0f, 0.07f, 0.021f));
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c)
        part(k, "Key", box(Vec3(0.03f, 0.025f, 0.01f), 0.004f), key, Vec3(-0.038f + 0.038f * c, 0.025f - 0.033f * r, 0.022f));
    part(k, "Lamp", ell(Vec3(0.007f)), lamp, Vec3(0.06f, 0.095f, 0.02f));
    return k;
  }();
  return f;
}

const Figure& boat_hull_model() {
  static const Figure f = [] {
    Figure b = one_bone("Boat hull");
    int hull = mat(b, {0.5f, 0.48f, 0.42f, 1});
    int stripe = mat(b, {0.45f, 0.1f, 0.07f, 1});
    int inside = mat(b, {0.16f, 0.14f, 0.12f, 1});
    int wood = mat(b, {0.35f, 0.24f, 0.13f, 1});
    int motor = mat(b, {0.12f, 0.12f, 0.13f, 1});
    // Top view (x across, y along the boat), laid flat: the outline's y becomes the boat's z.
    auto outline = [](float w, float stern, float shoulder, float bow) {
      std::vector<Vec2> o = {{-w, stern}, {w, stern}, {w, shoulder}};
      for (int i = 1; i < 6; ++i) {
        float t = static_cast<float>(i) / 6.0f;
        o.push_back({w * std::cos(t * kPi / 2.0f), shoulder + (bow - shoulder) * std::sin(t * kPi / 2.0f)});
      }
      o.push_back({0.0f, bow});
      for (int i = 5; i >= 1; --i) {
        float t = static_cast<float>(i) / 6.0f;
        o.push_back({-w * std::cos(t * kPi / 2.0f), shoulder + (bow - shoulder) * std::sin(t * kPi / 2.0f)});
      }
      o.push_back({-w, shoulder});
      return o;
    };
    Shape body;
    body.kind = ShapeKind::Extrude, body.profile = outline(1.0f, -2.2f, 0.9f, 2.6f), body.length = 0.6f;
    part(b, "Hull", body, hull, Vec3(0.0f, -0.05f, 0.0f), Vec3(90.0f, 0.0f, 0.0f));
    Shape band = body;
    band.profile = outline(1.02f, -2.22f, 0.9f, 2.63f), band.length = 0.1f;
    part(b, "Stripe", band, stripe, Vec3(0.0f, 0.12f, 0.0f), Vec3(90.0f, 0.0f, 0.0f));
    Shape floor = body;
    floor.profile = outline(0.9f, -2.1f, 0.85f, 2.35f), floor.length = 0.02f;
    part(b, "Floor", floor, inside, Vec3(0.0f, 0.26f, 0.0f), Vec3(90.0f, 0.0f, 0.0f));
    for (float z : {-1.2f, 0.4f}) part(b, "Bench", box(Vec3(1.9f, 0.05f, 0.3f), 0.015f), wood, Vec3(0.0f, 0.35f, z));
    part(b, "Motor", box(Vec3(0.35f, 0.45f, 0.3f), 0.08f), motor, Vec3(0.0f, 0.5f, -2.35f));
    part(b, "Motor leg", box(Vec3(0.1f, 0.6f, 0.12f), 0.03f), motor, Vec3(0.0f, 0.05f, -2.4f));
    return b;
  }();
  return f;
}

const Figure& wheel_socket_model() {
  static const Figure f = [] {
    Figure s = one_bone("Wheel socket");
    int iron = mat(s, {0.3f, 0.3f, 0.32f, 1});
    int red = mat(s, {0.5f, 0.1f, 0.08f, 1});
    part(s, "Plate", box(Vec3(0.18f, 0.18f, 0.02f), 0.01f), red);
    part(s, "Spindle", lathe({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.018f, 0.06f}, {0.0f, 0.06f}}), iron, Vec3(0.0f, 0.0f, 0.01f),
         Vec3(90.0f, 0.0f, 0.0f));
    for (float x : {-0.07f, 0.07f})
      for (float y : {-0.07f, 0.07f}) part(s, "Bolt", ell(Vec3(0.008f)), iron, Vec3(x, y, 0.012f));
    return s;
  }();
  return f;
}

}  // namespace figures
