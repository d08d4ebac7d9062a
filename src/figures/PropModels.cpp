/*
 * Builds props as figures of one bone, put together from boxes, lathes, tubes, ellipsoids and
 * extrusions measured in metres. A model function starts with one_bone(), registers colours
 * through mat() and passes the returned indices to part(), so materials have to exist before the
 * pieces that use them. Models without parameters are built on the first call and kept in a
 * function static. Those with a length or size are kept in static maps under rounded dimensions.
 * Callers share these figures through const references, which stay valid as the maps grow because
 * std::map does not move its elements.
 */
#include "figures/PropModels.h"
#include "figures/ShapeMakers.h"

#include <cmath>
#include <initializer_list>
#include <map>

namespace figures {

namespace {

constexpr float kPi = 3.14159265358979f;

// Starts a figure with its single bone at the origin. part() passes index 0 for whatever it adds,
// so a figure has to come from here before it gets parts.
Figure one_bone(const char* name) {
  Figure f;
  f.name = name;
  f.bones.push_back({"Item", -1, Vec3(0.0f)});
  return f;
}
// Appends a material and returns its index: the first call on a figure gives 0, the next 1. The
// indices stay right because materials are only ever appended, so a new one can be added after the
// others without touching existing parts.
int mat(Figure& f, Vec4 c, Vec3 e = Vec3(0.0f)) {
  f.materials.push_back({c, e});
  return static_cast<int>(f.materials.size()) - 1;
}
// Takes the shape by value and moves it into the figure. A caller that passes a named shape keeps
// its own copy and can go on changing it, which the boat hull relies on.
void part(Figure& f, const char* name, Shape s, int m, Vec3 at = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
  f.parts.push_back({name, 0, std::move(s), m, at, euler});
}
using shapes::box, shapes::lathe, shapes::tube;
Shape ell(Vec3 r) { return shapes::ellipsoid(r); }
// An oval ring in the XY plane (a chain link), `w` by `h`, wire radius `r`.
Shape link(float w, float h, float r) {
  std::vector<Vec3> ring;
  // Stops at 13 because the tube is closed: point 14 would be a full turn and fall on point 0
  // again. The steps are 360 / 14, about 25.7 degrees.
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
    // 0.08 high and centred at -0.03, so the body's top is at y = 0.01 and its front face at z =
    // 0.02. The shackle and keyhole below are placed against these two values.
    part(p, "Body", box(Vec3(0.1f, 0.08f, 0.04f), 0.012f), brass, Vec3(0.0f, -0.03f, 0.0f));
    std::vector<Vec3> shackle;
    // Half a circle of radius 0.032 round (0, 0.03): from (0.032, 0.03) over the top at (0, 0.062)
    // to (-0.032, 0.03), eleven points with both ends included.
    for (int i = 0; i <= 10; ++i) {
      float a = kPi * static_cast<float>(i) / 10.0f;
      shackle.push_back(Vec3(std::cos(a) * 0.032f, 0.03f + std::sin(a) * 0.032f, 0.0f));
    }
    // The legs go on at both ends of the arc, since the tube follows the points in order. They end
    // at y = 0, 1 cm inside the body, so no gap shows where the steel enters the brass.
    shackle.insert(shackle.begin(), Vec3(0.032f, 0.0f, 0.0f));
    shackle.push_back(Vec3(-0.032f, 0.0f, 0.0f));
    part(p, "Shackle", tube(shackle, 0.007f), steel, Vec3(0.0f, 0.0f, 0.0f));
    // Centred on the front face, so half of its 4 mm depth radius stands out and the dark hole is
    // not buried in the brass.
    part(p, "Keyhole", ell(Vec3(0.007f, 0.007f, 0.004f)), hole, Vec3(0.0f, -0.025f, 0.02f));
    part(p, "Keyway", box(Vec3(0.004f, 0.016f, 0.004f), 0.0f), hole, Vec3(0.0f, -0.036f, 0.02f));
    return p;
  }();
  return f;
}

const Figure& chain_model(float length) {
  static std::map<int, Figure> cache;
  // Lengths are keyed in whole centimetres: 1.196 and 1.204 both give 120 and share one chain,
  // with the exact length of whichever was asked for first.
  int cm = static_cast<int>(std::lround(length * 100.0f));
  auto it = cache.find(cm);
  if (it != cache.end()) return it->second;
  Figure c = one_bone("Chain");
  int steel = mat(c, {0.5f, 0.5f, 0.53f, 1}, {0.04f, 0.04f, 0.04f});
  const float pitch = 0.045f;
  // A length of 1.0 gives 1.0 / 0.045 = 22.2, so 22 links. The fraction is dropped, which leaves
  // about 1 cm free at the +X end. Very short lengths still get two links.
  int n = std::max(2, static_cast<int>(length / pitch));
  for (int i = 0; i < n; ++i) {
    float x = -length * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
    // Links are 0.06 long but only 0.045 apart, so neighbours overlap. Turning every second one by
    // 90 degrees about X makes them pass through each other as in a real chain instead of lying in
    // one plane.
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
  // The board's face is at z = 0.0225 and the strips are 2 mm thick, so a centre of 0.0235 rests
  // them exactly on it.
  for (float y : {-0.035f, 0.03f}) part(p, "Grain", box(Vec3(length * 0.9f, 0.006f, 0.002f), 0.0f), grain, Vec3(0.0f, y, 0.0235f));
  // The factor of a half puts nails 5 cm in from each end whatever the length: a board of 1.0 gets
  // them at x = -0.45 and 0.45. The lathe grows along Y, so the 90 degree turn about X points the
  // nail heads at +Z.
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
    // Four rows of three: x runs -0.038, 0, 0.038 and y runs 0.025, -0.008, -0.041, -0.074. The
    // steps exceed the key size by 8 mm both ways, which gives even gaps. The keys sink 3 mm into
    // the panel, whose face is at z = 0.02.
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
      // Runs counter-clockwise from the stern corners up the right side, round a quarter ellipse
      // to the bow and back down the left, 15 points in all. Halfway round (i = 3) the hull's
      // outline gives x = 0.707 and y = 0.9 + 1.7 * 0.707 = 2.10.
      std::vector<Vec2> o = {{-w, stern}, {w, stern}, {w, shoulder}};
      // Starts at 1 and ends at 5 because the shoulder (t = 0) and the bow (t = 1) are pushed on
      // their own. Including them here would double those points.
      for (int i = 1; i < 6; ++i) {
        float t = static_cast<float>(i) / 6.0f;
        o.push_back({w * std::cos(t * kPi / 2.0f), shoulder + (bow - shoulder) * std::sin(t * kPi / 2.0f)});
      }
      o.push_back({0.0f, bow});
      // Counts down so that the left side goes from bow to shoulder and the outline stays one
      // unbroken loop.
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
    // The copy keeps the extrusion kind, and only the outline and depth change. The slightly
    // larger outline makes the stripe stand out 2 cm at the sides and stern and 3 cm at the bow,
    // so it is not hidden in the hull.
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
    // The profile starts and ends at radius 0, which closes both ends. Its base sits on the
    // plate's face at z = 0.01 and the turn about X sends its 6 cm length out to z = 0.07.
    part(s, "Spindle", lathe({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.018f, 0.06f}, {0.0f, 0.06f}}), iron, Vec3(0.0f, 0.0f, 0.01f),
         Vec3(90.0f, 0.0f, 0.0f));
    for (float x : {-0.07f, 0.07f})
      for (float y : {-0.07f, 0.07f}) part(s, "Bolt", ell(Vec3(0.008f)), iron, Vec3(x, y, 0.012f));
    return s;
  }();
  return f;
}

}  // namespace figures

namespace figures {

namespace {

// A figure cached by its size in millimetres and a flag, for the models made per doorway.
template <class Make>
const Figure& cached(std::map<long long, Figure>& cache, Vec3 size, bool flag, Make make) {
  auto mm = [](float v) { return static_cast<long long>(std::lround(v * 1000.0f)); };
  // Packs the millimetres like digits in base 10007, then the flag as the lowest bit. A half of
  // 0.8 x 2.0 x 0.08 with the flag set gives ((800 * 10007 + 2000) * 10007 + 80) * 2 + 1 =
  // 160264106561, which needs 64 bits. Keys are distinct while height and depth are from 0 to
  // 10006 mm.
  long long k = ((mm(size.x) * 10007 + mm(size.y)) * 10007 + mm(size.z)) * 2 + (flag ? 1 : 0);
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  return cache[k] = make();
}

// A yellow warning label `w` x `h` with a black rim and a black lightning bolt, its face towards
// the turn `euler` gives +Z, centred at `at`.
void warning_label(Figure& f, Vec3 at, Vec3 euler, float w, float h, int yellow, int black) {
  const engine::Quat q = engine::quat_from_euler(euler);
  // Each piece needs the turn twice: `q` swings its offset round the label's centre and `euler`
  // turns the piece itself. With only one of them, the bolt would leave the label's face as soon
  // as the label is turned.
  auto put = [&](const char* name, Shape s, int m, Vec3 local) { part(f, name, std::move(s), m, at + q * local, euler); };
  put("Label rim", box(Vec3(w, h, 0.003f), 0.0f), black, Vec3(0.0f));
  // Taking a tenth of the width off both dimensions leaves a rim of equal breadth all round: 0.22
  // x 0.14 becomes 0.198 x 0.118, with 11 mm on each side. The yellow is also 1 mm thicker than
  // the rim, so it shows in front of it.
  put("Label", box(Vec3(w * 0.9f, h - w * 0.1f, 0.004f), 0.0f), yellow, Vec3(0.0f));
  Shape bolt;
  bolt.kind = ShapeKind::Extrude, bolt.length = 0.004f;
  const float k = h * 0.8f;
  // Corners in units of the bolt's height, in order round the outline. For a label 0.14 high the
  // scale is 0.112, so the bolt is 11.2 cm high and about 4.9 cm wide.
  for (Vec2 p : std::initializer_list<Vec2>{{-0.15f, 0.5f}, {0.2f, 0.5f}, {0.02f, 0.1f}, {0.22f, 0.1f}, {-0.12f, -0.5f},
                                            {-0.02f, -0.05f}, {-0.22f, -0.05f}})
    bolt.profile.push_back(p * k);
  // The offset is along the label's own Z, so it lifts the bolt off the yellow whichever way the
  // label faces.
  put("Bolt", bolt, black, Vec3(0.0f, 0.0f, 0.002f));
}

// Black and yellow diagonal stripes over a band `w` x `h` centred at `at`, facing +Z (or -Z when
// `back`), `depth` thick.
void hazard_band(Figure& f, Vec3 at, float w, float h, float depth, bool back, int yellow, int black) {
  const float z = back ? -1.0f : 1.0f;
  part(f, "Hazard band", box(Vec3(w, h, depth), 0.0f), yellow, at);
  const float pitch = h * 1.4f;
  // Only whole steps get a stripe. A band of 0.88 x 0.09 has a step of 0.126 and gets 6, with the
  // rest left yellow at the +X end. A band narrower than one step stays plain.
  const int n = static_cast<int>(w / pitch);
  for (int i = 0; i < n; ++i) {
    float x = -w * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
    // Turned by 40 degrees, a stripe is about 0.98 of the band's height, so its corners stay
    // inside. At 0.4 of the depth it ends 0.15 of the depth in front of the yellow, 1.2 mm for a
    // band 8 mm thick. The sign of `z` picks the side.
    part(f, "Hazard stripe", box(Vec3(h * 0.45f, h * 0.9f, depth * 0.5f), 0.0f), black,
         at + Vec3(x, 0.0f, z * depth * 0.4f), Vec3(0.0f, 0.0f, 40.0f));
  }
}

}  // namespace

const Figure& kanta_half_model(float width, float height, bool meets_right) {
  static std::map<long long, Figure> cache;
  return cached(cache, Vec3(width, height, 0.08f), meets_right, [&] {
    Figure d = one_bone("Kanta door half");
    int steel = mat(d, {0.33f, 0.33f, 0.36f, 1});
    int rib = mat(d, {0.27f, 0.27f, 0.3f, 1});
    int dark = mat(d, {0.06f, 0.06f, 0.07f, 1});
    int rivet = mat(d, {0.5f, 0.5f, 0.52f, 1}, {0.03f, 0.03f, 0.03f});
    int rust = mat(d, {0.34f, 0.2f, 0.12f, 1});
    // `edge` is the side where the halves meet. What belongs to that side (pull, lip, seal) is
    // multiplied by it, so one code path makes both mirrored halves.
    const float t = 0.08f, edge = meets_right ? 1.0f : -1.0f;
    part(d, "Slab", box(Vec3(width, height, t * 0.8f), 0.008f), steel);
    // A frame round each face, ribs across the panel between, rivets along the frame.
    for (float z : {-1.0f, 1.0f}) {
      // The slab is 0.064 thick with faces at 0.032. Frame pieces centred at 0.036 sink 2 mm into
      // it and reach 0.042, within the 1 cm allowed beyond the nominal 0.04.
      const float fz = z * (t * 0.4f + 0.004f);
      part(d, "Frame", box(Vec3(width, 0.07f, 0.012f), 0.003f), rib, Vec3(0.0f, height * 0.5f - 0.035f, fz));
      part(d, "Frame", box(Vec3(width, 0.07f, 0.012f), 0.003f), rib, Vec3(0.0f, -height * 0.5f + 0.035f, fz));
      part(d, "Frame", box(Vec3(0.07f, height, 0.012f), 0.003f), rib, Vec3(-width * 0.5f + 0.035f, 0.0f, fz));
      part(d, "Frame", box(Vec3(0.07f, height, 0.012f), 0.003f), rib, Vec3(width * 0.5f - 0.035f, 0.0f, fz));
      // Five ribs at the inner sixths of the height: a half 2.1 high has them at -0.7, -0.35, 0,
      // 0.35 and 0.7. Steps 0 and 6 would land on the frame.
      for (int i = 1; i < 6; ++i) {
        float y = -height * 0.5f + height * static_cast<float>(i) / 6.0f;
        part(d, "Rib", box(Vec3(width - 0.16f, 0.035f, 0.01f), 0.004f), rib, Vec3(0.0f, y, fz));
      }
      for (int i = 0; i < 8; ++i) {
        // Dividing by 7 puts the first and last of the eight rivets exactly 10 cm from the bottom
        // and top: from -0.95 to 0.95 for a height of 2.1.
        float y = -height * 0.5f + 0.1f + (height - 0.2f) * static_cast<float>(i) / 7.0f;
        for (float x : {-1.0f, 1.0f})
          part(d, "Rivet", ell(Vec3(0.008f, 0.008f, 0.004f)), rivet, Vec3(x * (width * 0.5f - 0.035f), y, z * (t * 0.4f + 0.01f)));
      }
      // The recessed pull: a dark slot with its lip, near the meeting edge at hand height.
      part(d, "Pull", box(Vec3(0.05f, 0.3f, 0.006f), 0.002f), dark, Vec3(edge * (width * 0.5f - 0.14f), -0.08f, z * (t * 0.4f + 0.001f)));
      part(d, "Pull lip", box(Vec3(0.012f, 0.32f, 0.01f), 0.003f), rivet, Vec3(edge * (width * 0.5f - 0.11f), -0.08f, fz));
      part(d, "Rust", box(Vec3(width * 0.4f, 0.05f, 0.004f), 0.0f), rust, Vec3(-edge * width * 0.15f, -height * 0.5f + 0.1f, z * (t * 0.4f + 0.008f)));
    }
    // The rubber seal on the meeting edge, and rollers hanging the slab from its rail.
    part(d, "Seal", box(Vec3(0.02f, height - 0.02f, t * 0.6f), 0.006f), dark, Vec3(edge * (width * 0.5f - 0.009f), 0.0f, 0.0f));
    for (float x : {-0.3f, 0.3f})
      part(d, "Roller", lathe({{0.0f, -0.01f}, {0.035f, -0.01f}, {0.035f, 0.01f}, {0.0f, 0.01f}}), dark,
           Vec3(x * width, height * 0.5f - 0.045f, 0.0f), Vec3(90.0f, 0.0f, 0.0f));
    return d;
  });
}

const Figure& security_door_model(float width, float height, float thickness) {
  static std::map<long long, Figure> cache;
  // The flag is always false here because the door has no mirrored variant; only its size tells
  // two leaves apart.
  return cached(cache, Vec3(width, height, thickness), false, [&] {
    Figure d = one_bone("Security door");
    int steel = mat(d, {0.35f, 0.37f, 0.4f, 1});
    int panel = mat(d, {0.29f, 0.31f, 0.34f, 1});
    int yellow = mat(d, {0.75f, 0.58f, 0.06f, 1}, {0.05f, 0.04f, 0.0f});
    int black = mat(d, {0.04f, 0.04f, 0.04f, 1});
    int chrome = mat(d, {0.62f, 0.63f, 0.66f, 1}, {0.05f, 0.05f, 0.05f});
    int red = mat(d, {0.6f, 0.06f, 0.04f, 1}, {0.08f, 0.0f, 0.0f});
    int white = mat(d, {0.85f, 0.85f, 0.82f, 1});
    const float t = thickness, hw = width * 0.5f, hh = height * 0.5f;
    part(d, "Slab", box(Vec3(width, height, t * 0.8f), 0.01f), steel);
    for (float z : {-1.0f, 1.0f}) {
      // Signed, so that adding `z` times a distance moves outwards on both faces. A plain positive
      // offset would bury the details of the -Z face in the slab.
      const float face = z * t * 0.4f;
      // Two framed panels, a raised rail between them.
      for (float y : {hh * 0.45f, -hh * 0.45f}) {
        part(d, "Panel", box(Vec3(width - 0.24f, hh * 0.72f, 0.01f), 0.004f), panel, Vec3(0.0f, y, face));
        for (float s : {-1.0f, 1.0f}) {
          part(d, "Panel frame", box(Vec3(width - 0.2f, 0.025f, 0.016f), 0.005f), steel, Vec3(0.0f, y + s * hh * 0.37f, face));
          part(d, "Panel frame", box(Vec3(0.025f, hh * 0.76f, 0.016f), 0.005f), steel, Vec3(s * (hw - 0.1f), y, face));
        }
      }
      hazard_band(d, Vec3(0.0f, 0.3f, face + z * 0.01f), width - 0.02f, 0.09f, 0.008f, z < 0.0f, yellow, black);
      // A no-entry sign over the band.
      part(d, "Sign", lathe({{0.0f, 0.0f}, {0.11f, 0.0f}, {0.11f, 0.006f}, {0.0f, 0.006f}}), red, Vec3(0.0f, 0.62f, face),
           Vec3(z * 90.0f, 0.0f, 0.0f));
      part(d, "Sign bar", box(Vec3(0.15f, 0.035f, 0.004f), 0.0f), white, Vec3(0.0f, 0.62f, face + z * 0.007f));
      // The lock plate with its keyhole and the lever handle at the free edge.
      const float x = hw - 0.12f, y = -0.05f;
      part(d, "Lock plate", box(Vec3(0.07f, 0.26f, 0.012f), 0.004f), chrome, Vec3(x, y, face + z * 0.004f));
      part(d, "Keyhole", ell(Vec3(0.008f, 0.008f, 0.004f)), black, Vec3(x, y - 0.07f, face + z * 0.011f));
      part(d, "Keyway", box(Vec3(0.005f, 0.02f, 0.004f), 0.0f), black, Vec3(x, y - 0.083f, face + z * 0.011f));
      part(d, "Handle boss", lathe({{0.0f, 0.0f}, {0.022f, 0.0f}, {0.018f, 0.03f}, {0.0f, 0.03f}}), chrome,
           Vec3(x, y + 0.05f, face), Vec3(z * 90.0f, 0.0f, 0.0f));
      // Spans from 13 cm on the hinge side of the lock to 1 cm past it. Its back is 2.9 cm off the
      // face and the boss is 3 cm long, so the two just join.
      part(d, "Handle", box(Vec3(0.14f, 0.022f, 0.022f), 0.009f), chrome, Vec3(x - 0.06f, y + 0.05f, face + z * 0.04f));
    }
    // Outside the face loop because a hinge goes through the whole leaf: 0.9 of the thickness
    // against the slab's 0.8 shows it on both faces. The pins are already upright, as the lathe's
    // axis is Y.
    for (float y : {hh - 0.25f, 0.0f, -hh + 0.25f}) {
      part(d, "Hinge", box(Vec3(0.03f, 0.16f, t * 0.9f), 0.008f), black, Vec3(-hw + 0.01f, y, 0.0f));
      part(d, "Hinge pin", lathe({{0.0f, -0.09f}, {0.012f, -0.09f}, {0.012f, 0.09f}, {0.0f, 0.09f}}), chrome,
           Vec3(-hw - 0.004f, y, 0.0f));
    }
    return d;
  });
}

const Figure& stun_box_case_model() {
  static const Figure f = [] {
    Figure b = one_bone("Stun gun box");
    int green = mat(b, {0.15f, 0.25f, 0.15f, 1});
    int dark = mat(b, {0.08f, 0.12f, 0.08f, 1});
    int inside = mat(b, {0.05f, 0.06f, 0.05f, 1});
    int steel = mat(b, {0.55f, 0.56f, 0.58f, 1}, {0.03f, 0.03f, 0.03f});
    int yellow = mat(b, {0.85f, 0.68f, 0.08f, 1}, {0.08f, 0.06f, 0.0f});
    int black = mat(b, {0.03f, 0.03f, 0.03f, 1});
    // The solid base up to the floor inside, the walls above it, the dark floor between.
    part(b, "Base", box(Vec3(0.8f, 0.3f, 0.5f), 0.015f), green, Vec3(0.0f, 0.15f, 0.0f));
    part(b, "Floor", box(Vec3(0.74f, 0.006f, 0.44f), 0.0f), inside, Vec3(0.0f, 0.302f, 0.0f));
    for (float z : {-0.24f, 0.24f}) part(b, "Wall", box(Vec3(0.8f, 0.16f, 0.02f), 0.005f), green, Vec3(0.0f, 0.38f, z));
    for (float x : {-0.39f, 0.39f}) part(b, "Wall", box(Vec3(0.02f, 0.16f, 0.5f), 0.005f), green, Vec3(x, 0.38f, 0.0f));
    // Corner guards, a ridge round the bottom, two latches under the lid on the front.
    for (float x : {-0.39f, 0.39f})
      for (float z : {-0.24f, 0.24f})
        part(b, "Corner guard", box(Vec3(0.04f, 0.46f, 0.04f), 0.01f), dark, Vec3(x, 0.23f, z));
    part(b, "Ridge", box(Vec3(0.82f, 0.03f, 0.52f), 0.01f), dark, Vec3(0.0f, 0.02f, 0.0f));
    for (float x : {-0.25f, 0.25f}) {
      part(b, "Latch", box(Vec3(0.06f, 0.07f, 0.015f), 0.004f), steel, Vec3(x, 0.41f, -0.255f));
      part(b, "Latch hinge", ell(Vec3(0.012f)), steel, Vec3(x, 0.375f, -0.26f));
    }
    // The half turn about Y makes the label face -Z, and 2 mm in front of the case's face at -0.25
    // keeps it from sinking into the green.
    warning_label(b, Vec3(0.0f, 0.2f, -0.252f), Vec3(0.0f, 180.0f, 0.0f), 0.22f, 0.14f, yellow, black);
    for (float x : {-0.41f, 0.41f}) part(b, "Side handle", box(Vec3(0.02f, 0.03f, 0.2f), 0.008f), black, Vec3(x, 0.3f, 0.0f));
    return b;
  }();
  return f;
}

const Figure& stun_box_lid_model() {
  static const Figure f = [] {
    Figure l = one_bone("Stun gun box lid");
    int green = mat(l, {0.2f, 0.32f, 0.2f, 1});
    int dark = mat(l, {0.08f, 0.12f, 0.08f, 1});
    int steel = mat(l, {0.55f, 0.56f, 0.58f, 1}, {0.03f, 0.03f, 0.03f});
    int yellow = mat(l, {0.85f, 0.68f, 0.08f, 1}, {0.08f, 0.06f, 0.0f});
    int black = mat(l, {0.03f, 0.03f, 0.03f, 1});
    part(l, "Lid", box(Vec3(0.82f, 0.05f, 0.52f), 0.012f), green);
    part(l, "Raised top", box(Vec3(0.7f, 0.012f, 0.4f), 0.005f), dark, Vec3(0.0f, 0.028f, 0.0f));
    // A turn of -90 degrees about X lays the label face up. The raised top ends at y = 0.034,
    // hence 0.036, and x = 0.18 keeps it clear of the handle, which ends at x = 0.01.
    warning_label(l, Vec3(0.18f, 0.036f, 0.0f), Vec3(-90.0f, 0.0f, 0.0f), 0.16f, 0.1f, yellow, black);
    // A folding carry handle on two lugs.
    for (float x : {-0.1f, 0.1f}) part(l, "Handle lug", box(Vec3(0.02f, 0.02f, 0.04f), 0.006f), steel, Vec3(x - 0.1f, 0.04f, 0.0f));
    part(l, "Handle", box(Vec3(0.22f, 0.016f, 0.03f), 0.007f), black, Vec3(-0.1f, 0.055f, 0.0f));
    for (float x : {-0.25f, 0.25f}) part(l, "Latch tab", box(Vec3(0.05f, 0.03f, 0.012f), 0.004f), steel, Vec3(x, -0.02f, -0.262f));
    for (float x : {-0.3f, 0.0f, 0.3f}) part(l, "Hinge", box(Vec3(0.08f, 0.02f, 0.02f), 0.008f), steel, Vec3(x, -0.015f, 0.26f));
    return l;
  }();
  return f;
}

const Figure& locker_body_model() {
  static const Figure f = [] {
    Figure c = one_bone("Boat locker");
    int paint = mat(c, {0.27f, 0.33f, 0.3f, 1});
    int trim = mat(c, {0.2f, 0.24f, 0.22f, 1});
    int inside = mat(c, {0.08f, 0.09f, 0.09f, 1});
    int steel = mat(c, {0.5f, 0.5f, 0.52f, 1}, {0.03f, 0.03f, 0.03f});
    int rust = mat(c, {0.36f, 0.2f, 0.12f, 1});
    const float h = 2.0f;
    part(c, "Back", box(Vec3(0.8f, h, 0.04f), 0.006f), paint, Vec3(0.0f, h / 2, 0.38f));
    // A thin dark sheet against the back's inner face at z = 0.36, so the inside looks dark while
    // the back keeps its paint outside.
    part(c, "Back inside", box(Vec3(0.72f, h - 0.1f, 0.004f), 0.0f), inside, Vec3(0.0f, h / 2, 0.358f));
    for (float x : {-0.38f, 0.38f}) {
      part(c, "Side", box(Vec3(0.04f, h, 0.8f), 0.006f), paint, Vec3(x, h / 2, 0.0f));
      // Pressed stiffeners on the outside of each side.
      for (float y : {0.5f, 1.0f, 1.5f}) part(c, "Stiffener", box(Vec3(0.008f, 0.03f, 0.66f), 0.003f), trim, Vec3(x * 1.06f, y, 0.0f));
    }
    part(c, "Top", box(Vec3(0.82f, 0.04f, 0.82f), 0.008f), paint, Vec3(0.0f, h, 0.0f));
    part(c, "Plinth", box(Vec3(0.78f, 0.08f, 0.76f), 0.006f), trim, Vec3(0.0f, 0.04f, 0.0f));
    part(c, "Floor", box(Vec3(0.72f, 0.01f, 0.72f), 0.0f), inside, Vec3(0.0f, 0.085f, 0.0f));
    // The frame round the opening the door closes on.
    part(c, "Frame", box(Vec3(0.8f, 0.05f, 0.02f), 0.004f), trim, Vec3(0.0f, h - 0.045f, -0.39f));
    part(c, "Frame", box(Vec3(0.8f, 0.05f, 0.02f), 0.004f), trim, Vec3(0.0f, 0.105f, -0.39f));
    // A shelf, and the hook the boat key hangs from.
    part(c, "Shelf", box(Vec3(0.72f, 0.02f, 0.7f), 0.004f), trim, Vec3(0.0f, 1.55f, 0.02f));
    // The path is in the cabinet's own coordinates, so the part needs no offset. It starts at the
    // back's inner face, comes 16 cm forward, then slopes down and ends in a short drop.
    part(c, "Hook", tube({{0.0f, 1.2f, 0.36f}, {0.0f, 1.2f, 0.2f}, {0.0f, 1.16f, 0.14f}, {0.0f, 1.13f, 0.14f}}, 0.006f), steel);
    part(c, "Rust", box(Vec3(0.01f, 0.2f, 0.3f), 0.0f), rust, Vec3(-0.405f, 0.3f, -0.2f));
    return c;
  }();
  return f;
}

const Figure& locker_door_model() {
  static const Figure f = [] {
    Figure d = one_bone("Locker door");
    int paint = mat(d, {0.3f, 0.36f, 0.33f, 1});
    int dark = mat(d, {0.05f, 0.06f, 0.06f, 1});
    int steel = mat(d, {0.55f, 0.56f, 0.58f, 1}, {0.04f, 0.04f, 0.04f});
    int card = mat(d, {0.78f, 0.74f, 0.6f, 1});
    // The sheet's -Z face. Details subtract from it, so a larger amount taken away means further
    // out towards the viewer.
    const float w = 0.8f, h = 2.0f, front = -0.015f;
    part(d, "Sheet", box(Vec3(w, h, 0.03f), 0.006f), paint);
    part(d, "Pressed panel", box(Vec3(w - 0.16f, h - 0.3f, 0.006f), 0.003f), paint, Vec3(0.0f, 0.0f, front - 0.002f));
    // Two banks of louvres, each slot a dark gap under a slanted slat.
    for (float top : {h / 2 - 0.12f, -h / 2 + 0.42f})
      for (int i = 0; i < 6; ++i) {
        float y = top - 0.045f * static_cast<float>(i);
        part(d, "Vent", box(Vec3(0.4f, 0.02f, 0.004f), 0.0f), dark, Vec3(-0.05f, y, front - 0.006f));
        part(d, "Louvre", box(Vec3(0.42f, 0.02f, 0.008f), 0.002f), paint, Vec3(-0.05f, y + 0.012f, front - 0.01f),
             Vec3(-35.0f, 0.0f, 0.0f));
      }
    // The handle and hasp at the free edge; the padlock hangs in the hasp's staple.
    part(d, "Handle", box(Vec3(0.03f, 0.16f, 0.025f), 0.01f), steel, Vec3(w / 2 - 0.1f, 0.12f, front - 0.02f));
    for (float y : {0.2f, 0.04f}) part(d, "Handle foot", box(Vec3(0.03f, 0.02f, 0.02f), 0.005f), steel, Vec3(w / 2 - 0.1f, y, front - 0.01f));
    part(d, "Hasp", box(Vec3(0.06f, 0.12f, 0.006f), 0.002f), steel, Vec3(w / 2 - 0.1f, 0.02f, front - 0.004f));
    // A U lying on its side: 3 cm out of the sheet, 3 cm down and back in, which leaves an opening
    // between it and the door.
    part(d, "Staple", tube({{w / 2 - 0.1f, 0.03f, front}, {w / 2 - 0.1f, 0.03f, front - 0.03f}, {w / 2 - 0.1f, 0.0f, front - 0.03f},
                            {w / 2 - 0.1f, 0.0f, front}}, 0.005f), steel);
    part(d, "Number plate", box(Vec3(0.12f, 0.06f, 0.004f), 0.0f), card, Vec3(0.0f, h / 2 - 0.5f, front - 0.006f));
    part(d, "Number", box(Vec3(0.02f, 0.04f, 0.002f), 0.0f), dark, Vec3(0.0f, h / 2 - 0.5f, front - 0.009f));
    for (float y : {h / 2 - 0.2f, 0.0f, -h / 2 + 0.2f})
      part(d, "Hinge", lathe({{0.0f, -0.06f}, {0.012f, -0.06f}, {0.012f, 0.06f}, {0.0f, 0.06f}}), steel,
           Vec3(-w / 2 + 0.004f, y, front - 0.004f));
    return d;
  }();
  return f;
}

const Figure& crate_trim_model() {
  static const Figure f = [] {
    Figure c = one_bone("Wooden box trim");
    int batten = mat(c, {0.28f, 0.19f, 0.1f, 1});
    int iron = mat(c, {0.2f, 0.2f, 0.21f, 1}, {0.02f, 0.02f, 0.02f});
    int rope = mat(c, {0.55f, 0.46f, 0.3f, 1});
    // Half the box's width and depth, and its height. Trim is placed a little beyond these so that
    // it lies on the outside of the walls; they have to match the box it dresses.
    const float hx = 0.5f, hz = 0.3f, top = 0.55f;
    // Corner posts and a batten round the top and bottom of each wall.
    for (float x : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) {
        part(c, "Corner post", box(Vec3(0.05f, top, 0.05f), 0.006f), batten, Vec3(x * (hx + 0.005f), top / 2, z * (hz + 0.005f)));
        part(c, "Corner iron", box(Vec3(0.07f, 0.07f, 0.07f), 0.008f), iron, Vec3(x * (hx + 0.008f), top - 0.03f, z * (hz + 0.008f)));
        part(c, "Corner iron", box(Vec3(0.07f, 0.07f, 0.07f), 0.008f), iron, Vec3(x * (hx + 0.008f), 0.03f, z * (hz + 0.008f)));
      }
    for (float y : {0.06f, top - 0.05f}) {
      for (float z : {-1.0f, 1.0f}) part(c, "Batten", box(Vec3(2 * hx, 0.06f, 0.02f), 0.004f), batten, Vec3(0.0f, y, z * (hz + 0.01f)));
      for (float x : {-1.0f, 1.0f}) part(c, "Batten", box(Vec3(0.02f, 0.06f, 2 * hz), 0.004f), batten, Vec3(x * (hx + 0.01f), y, 0.0f));
    }
    // A diagonal brace on the front and back, and a rope handle at each end.
    for (float z : {-1.0f, 1.0f})
      part(c, "Brace", box(Vec3(0.95f, 0.05f, 0.018f), 0.004f), batten, Vec3(0.0f, top / 2, z * (hz + 0.012f)), Vec3(0.0f, 0.0f, 22.0f));
    for (float x : {-1.0f, 1.0f}) {
      std::vector<Vec3> loop;
      for (int i = 0; i <= 8; ++i) {
        float a = kPi * static_cast<float>(i) / 8.0f;
        // Both ends start 3 cm off the wall at y = 0.38. In the middle (i = 4) the sine is 1, so
        // the rope is 6 cm out and has sagged to 0.34.
        loop.push_back(Vec3(x * (hx + 0.03f + 0.03f * std::sin(a)), 0.38f - 0.04f * std::sin(a), -0.08f + 0.16f * static_cast<float>(i) / 8.0f));
      }
      part(c, "Rope handle", tube(loop, 0.01f), rope);
    }
    return c;
  }();
  return f;
}

const Figure& crate_lid_model() {
  static const Figure f = [] {
    Figure l = one_bone("Wooden box lid");
    int board = mat(l, {0.42f, 0.3f, 0.17f, 1});
    int board2 = mat(l, {0.37f, 0.26f, 0.14f, 1});
    int batten = mat(l, {0.28f, 0.19f, 0.1f, 1});
    int iron = mat(l, {0.2f, 0.2f, 0.21f, 1}, {0.02f, 0.02f, 0.02f});
    int gap = mat(l, {0.06f, 0.04f, 0.03f, 1});
    part(l, "Underside", box(Vec3(1.0f, 0.012f, 0.6f), 0.0f), gap, Vec3(0.0f, -0.018f, 0.0f));
    // Five boards running front to back with thin gaps between them.
    for (int i = 0; i < 5; ++i) {
      // Centres at -0.408, -0.204, 0, 0.204 and 0.408. The step is 8 mm more than a board's width,
      // and the dark underside shows through these gaps.
      float x = -0.51f + 0.102f + 0.204f * static_cast<float>(i);
      part(l, "Board", box(Vec3(0.196f, 0.035f, 0.62f), 0.006f), i % 2 ? board2 : board, Vec3(x, 0.0f, 0.0f));
    }
    for (float z : {-0.2f, 0.2f}) part(l, "Cross batten", box(Vec3(1.0f, 0.02f, 0.08f), 0.005f), batten, Vec3(0.0f, 0.025f, z));
    for (float x : {-0.3f, 0.3f}) {
      part(l, "Hinge strap", box(Vec3(0.05f, 0.006f, 0.22f), 0.002f), iron, Vec3(x, 0.021f, 0.2f));
      // Turned about Z, unlike the other lathes here, so the knuckle lies along X, the hinge line,
      // at the lid's back edge z = 0.31.
      part(l, "Hinge knuckle", lathe({{0.0f, -0.03f}, {0.012f, -0.03f}, {0.012f, 0.03f}, {0.0f, 0.03f}}), iron,
           Vec3(x, 0.0f, 0.31f), Vec3(0.0f, 0.0f, 90.0f));
    }
    // Hangs over the front edge at z = -0.31, from just above the boards' middle down to y =
    // -0.065; the strap below carries it back over the top.
    part(l, "Hasp", box(Vec3(0.08f, 0.07f, 0.008f), 0.003f), iron, Vec3(0.0f, -0.03f, -0.314f));
    part(l, "Hasp strap", box(Vec3(0.08f, 0.006f, 0.1f), 0.002f), iron, Vec3(0.0f, 0.021f, -0.26f));
    return l;
  }();
  return f;
}

}  // namespace figures
