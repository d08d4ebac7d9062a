/*
 * Computes clips from formulas and style numbers. Each make function looks up the bones with
 * Rig::of, steps through the clip's time and appends keys through rot and pos. Those two skip a
 * missing bone and do not sort, so the steps have to run in rising time for sampling to work. The
 * gait places the ankle first and solves the leg joints from it; the other clips set joint angles
 * directly. Looping clips end on the pose they begin with.
 */
#include "figures/Gait.h"

#include <algorithm>
#include <cmath>

namespace figures {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kKeys = 24;  // keys per cycle

float deg(float rad) { return rad * 180.0f / kPi; }

// The euler pitch (degrees about X) that turns a limb hanging down (-Y) forward (+Z) by `a`
// radians. Found from the engine's own euler convention, so a change there cannot flip legs.
float forward_pitch(float a) {
  static const float sign = (engine::quat_from_euler(Vec3(90.0f, 0.0f, 0.0f)) * Vec3(0.0f, -1.0f, 0.0f)).z > 0.0f ? 1.0f : -1.0f;
  return sign * deg(a);
}

// The reference holds only until another track is added, as push_back may move the tracks.
Track& track_of(Clip& c, int bone) {
  for (Track& t : c.tracks)
    if (t.bone == bone) return t;
  c.tracks.push_back({});
  c.tracks.back().bone = bone;
  return c.tracks.back();
}
void rot(Clip& c, int bone, float t, Vec3 e) {
  if (bone < 0) return;
  track_of(c, bone).rotations.push_back({t, e});
}
void pos(Clip& c, int bone, float t, Vec3 p) {
  if (bone < 0) return;
  track_of(c, bone).positions.push_back({t, p});
}

// A bone's rest offset starts at its parent, so the shin's offset gives the thigh's length and the
// foot's gives the shin's.
float length_of(const Figure& f, int bone) { return bone >= 0 ? glm::length(f.bones[static_cast<size_t>(bone)].rest) : 0.0f; }

}  // namespace

// Bones are matched by exact name, and a missing one is left at -1. In the paired arrays index 0
// is left and 1 is right.
Rig Rig::of(const Figure& f) {
  Rig r;
  r.hips = f.bone_index("Hips");
  r.spine = f.bone_index("Spine");
  r.chest = f.bone_index("Chest");
  r.neck = f.bone_index("Neck");
  r.head = f.bone_index("Head");
  const char* side[2] = {"L", "R"};
  for (int s = 0; s < 2; ++s) {
    r.arm[s] = f.bone_index(std::string("Arm") + side[s]);
    r.forearm[s] = f.bone_index(std::string("Forearm") + side[s]);
    r.thigh[s] = f.bone_index(std::string("Thigh") + side[s]);
    r.shin[s] = f.bone_index(std::string("Shin") + side[s]);
    r.foot[s] = f.bone_index(std::string("Foot") + side[s]);
  }
  return r;
}

float hip_height(const Figure& f) {
  int h = f.bone_index("Hips");
  return h >= 0 ? f.bones[static_cast<size_t>(h)].rest.y : 0.0f;
}

Clip make_gait(const Figure& f, const std::string& state, const GaitStyle& s) {
  Rig r = Rig::of(f);
  Clip c;
  c.state = state;
  c.duration = s.period;
  c.loop = true;
  c.ground_speed = s.speed;
  const float L1 = length_of(f, r.shin[0]), L2 = length_of(f, r.foot[0]);  // thigh and shin lengths
  const float stance = std::clamp(s.stance, 0.3f, 0.8f);
  // The foot covers this distance in stance * period seconds, so it moves at exactly s.speed. At
  // 1.5 m/s, stance 0.6 and a 1 s period it is 0.9 m.
  const float stride = s.speed * stance * s.period;  // the planted foot's travel, per step
  const float hip0 = hip_height(f);
  const float ankle = hip0 - L1 - L2;
  // Low enough that the leg reaches both ends of the stride (and the lowest bob).
  const float reach = 0.985f * (L1 + L2);
  // Half a stride and the hip height form a right triangle with the leg as hypotenuse. For a 0.8 m
  // leg and a 0.6 m stride, reach is 0.788, the hip may stand 0.729 above the ankle, and so it
  // drops 0.071 plus the bob.
  const float drop = std::max(0.0f, (hip0 - ankle) - std::sqrt(std::max(0.0f, reach * reach - stride * stride * 0.25f))) + s.bob;
  const Vec3 hips_rest = r.hips >= 0 ? f.bones[static_cast<size_t>(r.hips)].rest : Vec3(0.0f);
  for (int k = 0; k <= kKeys; ++k) {
    const float p = static_cast<float>(k % kKeys) / kKeys;  // the last key repeats the first
    const float t = s.period * static_cast<float>(k) / kKeys;
    // Two bobs per cycle, one for each step, highest as a foot lands (p = 0 and 0.5).
    const float bob = s.bob * std::cos(4.0f * kPi * p);
    const float hip_y = hip0 - drop + bob;
    pos(c, r.hips, t, Vec3(hips_rest.x, hip_y, hips_rest.z));
    rot(c, r.hips, t, Vec3(0.0f, 4.0f * std::sin(2.0f * kPi * p), s.sway * std::sin(2.0f * kPi * p)));
    rot(c, r.spine, t, Vec3(s.lean, -4.0f * std::sin(2.0f * kPi * p), 0.0f));
    rot(c, r.chest, t, Vec3(0.0f, -3.0f * std::sin(2.0f * kPi * p), -s.sway * 0.5f * std::sin(2.0f * kPi * p)));
    rot(c, r.head, t, Vec3(-s.lean * 0.6f + s.head_nod * std::cos(4.0f * kPi * p), 0.0f, 0.0f));
    for (int side = 0; side < 2; ++side) {
      float q = std::fmod(p + (side == 0 ? 0.0f : 0.5f), 1.0f);
      const bool dragging = side == 1 && s.limp > 0.0f;
      float z, lift = 0.0f;
      if (q < stance) {
        // Linear in q, so the planted foot moves back under the body at a constant speed and can
        // stay put on the ground.
        z = stride * 0.5f - stride * (q / stance);
      } else {
        float u = (q - stance) / (1.0f - stance);
        float e = u * u * (3.0f - 2.0f * u);
        z = -stride * 0.5f + stride * e;
        // The sine is zero at both ends of the swing, so the foot leaves and meets the ground
        // without a jump. A limp of 1 leaves 30% of the lift.
        lift = s.lift * (dragging ? 1.0f - 0.7f * s.limp : 1.0f) * std::sin(kPi * u);
      }
      // The ankle's target relative to the hip joint (forward z, up y).
      float ty = -(hip_y - ankle) + lift;
      // Kept just short of the full leg so that the knee keeps a slight bend.
      float d = std::min(std::sqrt(z * z + ty * ty), 0.999f * (L1 + L2));
      float phi = std::atan2(z, -ty);
      // Law of cosines on the triangle of thigh, shin and hip-to-ankle line. With both lengths 0.4
      // and d = 0.4, a is 60 degrees and the knee bends by 120.
      float a = std::acos(std::clamp((L1 * L1 + d * d - L2 * L2) / (2.0f * L1 * d), -1.0f, 1.0f));
      float knee = kPi - std::acos(std::clamp((L1 * L1 + L2 * L2 - d * d) / (2.0f * L1 * L2), -1.0f, 1.0f));
      float thigh = phi + a;
      rot(c, r.thigh[side], t, Vec3(forward_pitch(thigh), 0.0f, 0.0f));
      rot(c, r.shin[side], t, Vec3(forward_pitch(-knee), 0.0f, 0.0f));
      // Undoes the pitch of thigh and shin together, so the sole stays level through the cycle.
      rot(c, r.foot[side], t, Vec3(forward_pitch(-(thigh - knee)), 0.0f, 0.0f));
      // Arms swing against the leg of their side.
      float swing = s.arm_swing * (side == 0 ? -1.0f : 1.0f) * std::cos(2.0f * kPi * p);
      float out = side == 0 ? -1.0f : 1.0f;
      rot(c, r.arm[side], t, Vec3(forward_pitch((swing + s.arm_hold.x) * kPi / 180.0f), out * s.arm_hold.y, out * (4.0f + s.arm_hold.z)));
      rot(c, r.forearm[side], t, Vec3(forward_pitch((s.elbow + std::max(0.0f, swing) * 0.4f) * kPi / 180.0f), 0.0f, 0.0f));
    }
  }
  return c;
}

Clip make_idle(const Figure& f, const IdleStyle& s) {
  Rig r = Rig::of(f);
  Clip c;
  c.state = "Idle";
  c.duration = s.period;
  c.loop = true;
  const Vec3 hips = r.hips >= 0 ? f.bones[static_cast<size_t>(r.hips)].rest : Vec3(0.0f);
  for (int k = 0; k <= 8; ++k) {
    float p = static_cast<float>(k % 8) / 8.0f, t = s.period * static_cast<float>(k) / 8.0f;
    float w = std::sin(2.0f * kPi * p);
    // The hips move between 9 mm and 1 mm below their rest height, never above it.
    pos(c, r.hips, t, hips + Vec3(0.0f, -0.005f + 0.004f * w, 0.0f));
    rot(c, r.hips, t, Vec3(0.0f, 0.0f, s.sway * w));
    rot(c, r.spine, t, Vec3(s.lean, 0.0f, -s.sway * 0.5f * w));
    rot(c, r.chest, t, Vec3(s.breathe * w, 0.0f, 0.0f));
    rot(c, r.head, t, s.head + Vec3(-s.breathe * 0.5f * w, 6.0f * std::sin(2.0f * kPi * p + 1.0f), 0.0f));
    for (int side = 0; side < 2; ++side) {
      float out = side == 0 ? -1.0f : 1.0f;
      rot(c, r.arm[side], t, Vec3(forward_pitch((s.arm_hold.x + 2.0f * w) * kPi / 180.0f), out * s.arm_hold.y, out * (5.0f + s.arm_hold.z)));
      rot(c, r.forearm[side], t, Vec3(forward_pitch(s.elbow * kPi / 180.0f), 0.0f, 0.0f));
      rot(c, r.thigh[side], t, Vec3(0.0f));
      rot(c, r.shin[side], t, Vec3(0.0f));
      rot(c, r.foot[side], t, Vec3(0.0f));
    }
  }
  return c;
}

Clip make_attack(const Figure& f, float period, float reach) {
  Rig r = Rig::of(f);
  Clip c;
  c.state = "Attack";
  c.duration = period;
  c.loop = true;
  const Vec3 hips = r.hips >= 0 ? f.bones[static_cast<size_t>(r.hips)].rest : Vec3(0.0f);
  // Equal ends close the loop, and the deepest point falls at half the period.
  const float lunge[5] = {0.2f, 0.6f, 1.0f, 0.5f, 0.2f};
  for (int k = 0; k < 5; ++k) {
    float t = period * static_cast<float>(k) / 4.0f, l = lunge[k];
    pos(c, r.hips, t, hips + Vec3(0.0f, -0.06f * l, 0.08f * l));
    rot(c, r.hips, t, Vec3(0.0f));
    rot(c, r.spine, t, Vec3(18.0f * l, 0.0f, 0.0f));
    rot(c, r.chest, t, Vec3(4.0f * l, 0.0f, 0.0f));
    rot(c, r.head, t, Vec3(-16.0f * l, 0.0f, 0.0f));
    for (int side = 0; side < 2; ++side) {
      float out = side == 0 ? -1.0f : 1.0f;
      // With reach 1 the arm rises from 67 degrees to 95 at full lunge, while the forearm opens
      // from 29 to 5.
      rot(c, r.arm[side], t, Vec3(forward_pitch((60.0f + 35.0f * reach * l) * kPi / 180.0f), -out * 12.0f * l, out * 6.0f));
      rot(c, r.forearm[side], t, Vec3(forward_pitch((35.0f - 30.0f * l) * kPi / 180.0f), 0.0f, 0.0f));
      rot(c, r.thigh[side], t, Vec3(forward_pitch((side == 0 ? 25.0f : -10.0f) * l * kPi / 180.0f), 0.0f, 0.0f));
      rot(c, r.shin[side], t, Vec3(forward_pitch((side == 0 ? -30.0f : -8.0f) * l * kPi / 180.0f), 0.0f, 0.0f));
      rot(c, r.foot[side], t, Vec3(0.0f));
    }
  }
  return c;
}

Clip make_laugh(const Figure& f) {
  Rig r = Rig::of(f);
  Clip c;
  c.state = "Laugh";
  c.duration = 0.32f;
  c.loop = true;
  // w alternates 0, 1, 0, 1, 0, which makes two shakes in 0.32 s. Only head and chest get keys, so
  // laying the clip over another pose leaves the other bones alone.
  for (int k = 0; k <= 4; ++k) {
    float t = c.duration * static_cast<float>(k) / 4.0f, w = (k % 2 == 0) ? 0.0f : 1.0f;
    rot(c, r.head, t, Vec3(-24.0f - 6.0f * w, 0.0f, 4.0f * w));
    rot(c, r.chest, t, Vec3(-6.0f - 4.0f * w, 0.0f, 0.0f));
  }
  return c;
}

Clip make_fall(const Figure& f) {
  Rig r = Rig::of(f);
  Clip c;
  c.state = "Fall";
  c.duration = 0.9f;
  // Without looping, sampling past 0.9 s holds the last key, so the body stays down.
  c.loop = false;
  const Vec3 hips = r.hips >= 0 ? f.bones[static_cast<size_t>(r.hips)].rest : Vec3(0.0f);
  const float h = hips.y;
  struct K {
    float t, drop, pitch, knee;
  };
  const K keys[] = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.3f, 0.35f, 15.0f, 70.0f}, {0.6f, 0.75f, 60.0f, 100.0f}, {0.9f, 0.86f, 88.0f, 40.0f}};
  for (const K& k : keys) {
    // Blends from the rest height towards 0.1 m: with h = 1, the last drop of 0.86 gives 0.14 +
    // 0.086 = 0.226.
    pos(c, r.hips, k.t, Vec3(hips.x, h * (1.0f - k.drop) + 0.1f * k.drop, hips.z));
    rot(c, r.hips, k.t, Vec3(-k.pitch, 0.0f, 0.0f));
    rot(c, r.head, k.t, Vec3(k.pitch * 0.3f, 20.0f * k.drop, 0.0f));
    for (int side = 0; side < 2; ++side) {
      float out = side == 0 ? -1.0f : 1.0f;
      rot(c, r.thigh[side], k.t, Vec3(forward_pitch(k.knee * 0.6f * kPi / 180.0f), 0.0f, out * 8.0f * k.drop));
      rot(c, r.shin[side], k.t, Vec3(forward_pitch(-k.knee * kPi / 180.0f), 0.0f, 0.0f));
      rot(c, r.arm[side], k.t, Vec3(0.0f, 0.0f, out * 70.0f * k.drop));
    }
  }
  return c;
}

}  // namespace figures
