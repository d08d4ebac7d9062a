/*
 * Builds five humanoid figures in code and hands them out by character index. Each builder fills
 * in body measures, and a Maker turns those into a skeleton at once. The builder then adds
 * materials and hangs parts on bones, referring to both by the index returned when they were
 * added. Walk, run and idle styles come last, because the clip makers take the figure with its
 * bones already in place. The figures are built together on the first request and shared from then
 * on.
 */
#include "figures/VillainFigures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "figures/Gait.h"
#include "figures/ShapeMakers.h"

namespace figures {

namespace {


// Body measures of a humanoid, metres.
struct Measures {
  // The floor is y = 0 and the hips bone sits at this height, so `thigh` plus `shin` must stay
  // below it. What is left is the ankle height: 0.9 - 0.42 - 0.41 = 0.07.
  float hip = 0.9f;        // hip joint above the floor
  float hip_w = 0.09f;     // hip joint off the middle
  float thigh = 0.42f, shin = 0.41f;
  // Vertical steps between bones: `spine` runs from the Spine bone to the Chest bone, `chest` from
  // there to the Neck and `neck` from there to the Head. The fixed 0.06 between Hips and Spine is
  // not included.
  float spine = 0.2f, chest = 0.28f, neck = 0.08f;
  float shoulder_w = 0.18f, upper_arm = 0.28f, forearm = 0.26f;
  float limb = 0.045f;     // limb radius
};

Shape box(Vec3 size, float bevel = 0.01f) { return shapes::box(size, bevel); }
using shapes::lathe, shapes::strip, shapes::torus, shapes::tube;
// Radii are half sizes, so an ellipsoid centred at height y tops out at y plus its y radius.
// Orvella's head, at 0.11 with radius 0.115, ends 0.225 above its bone.
Shape ell(Vec3 radii) { return shapes::ellipsoid(radii); }
Shape cap(float r, float len) { return shapes::capsule(r, len); }

// Collects one figure while it is being built. Bones, parts and materials are only ever appended,
// so an index handed out stays right for the life of the figure, but it means nothing in another
// Maker's figure.
struct Maker {
  Figure f;
  Measures m;
  // Indices into `f.bones`; in the pairs, [0] is the left side (negative x) and [1] the right.
  int hips, spine, chest, neck, head, arm[2], forearm[2], hand[2], thigh[2], shin[2], foot[2];

  // `rest` is the offset from the parent bone, not from the floor. The parent has to be added
  // first, since its index is needed here; -1 marks the root.
  int bone(const char* name, int parent, Vec3 rest) {
    f.bones.push_back({name, parent, rest});
    return static_cast<int>(f.bones.size()) - 1;
  }
  // `e` is the material's own glow, black unless given.
  int material(Vec4 c, Vec3 e = Vec3(0.0f)) {
    f.materials.push_back({c, e});
    return static_cast<int>(f.materials.size()) - 1;
  }
  // `offset` and `euler` (degrees) place the shape relative to bone `b`. The returned index is
  // what `eyes` records, so that the eye parts can be found again later.
  int part(const char* name, int b, Shape s, int mat, Vec3 offset = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
    f.parts.push_back({name, b, std::move(s), mat, offset, euler});
    return static_cast<int>(f.parts.size()) - 1;
  }

  // Builds all 17 bones from the measures straight away, so changing `m` afterwards moves no bone,
  // though `limbs` and `head_base` would still read the new values. The trunk gets indices 0 to 4,
  // the arms 5 to 10 and the legs 11 to 16.
  Maker(const char* name, Measures me) : m(me) {
    f.name = name;
    hips = bone("Hips", -1, Vec3(0.0f, m.hip, 0.0f));
    spine = bone("Spine", hips, Vec3(0.0f, 0.06f, 0.0f));
    chest = bone("Chest", spine, Vec3(0.0f, m.spine, 0.0f));
    neck = bone("Neck", chest, Vec3(0.0f, m.chest, 0.0f));
    head = bone("Head", neck, Vec3(0.0f, m.neck, 0.0f));
    const char* arms[2] = {"ArmL", "ArmR"};
    const char* forearms[2] = {"ForearmL", "ForearmR"};
    const char* hands[2] = {"HandL", "HandR"};
    const char* thighs[2] = {"ThighL", "ThighR"};
    const char* shins[2] = {"ShinL", "ShinR"};
    const char* feet[2] = {"FootL", "FootR"};
    for (int s = 0; s < 2; ++s) {
      float x = s == 0 ? -1.0f : 1.0f;
      // The shoulder joint sits at 86% of the way from Chest to Neck: with a chest of 0.3 that is
      // 0.258 above the Chest bone. The arms hang straight down from it in the rest pose.
      arm[s] = bone(arms[s], chest, Vec3(x * m.shoulder_w, m.chest * 0.86f, 0.0f));
      forearm[s] = bone(forearms[s], arm[s], Vec3(0.0f, -m.upper_arm, 0.0f));
      hand[s] = bone(hands[s], forearm[s], Vec3(0.0f, -m.forearm, 0.0f));
    }
    for (int s = 0; s < 2; ++s) {
      float x = s == 0 ? -1.0f : 1.0f;
      // The thigh starts level with the Hips bone, which is why `hip` alone gives the height of
      // the hip joint and `ankle` can be worked out by subtraction.
      thigh[s] = bone(thighs[s], hips, Vec3(x * m.hip_w, 0.0f, 0.0f));
      shin[s] = bone(shins[s], thigh[s], Vec3(0.0f, -m.thigh, 0.0f));
      foot[s] = bone(feet[s], shin[s], Vec3(0.0f, -m.shin, 0.0f));
    }
    f.head = head;
    f.left_foot = foot[0];
    f.right_foot = foot[1];
  }

  float ankle() const { return m.hip - m.thigh - m.shin; }
  // Height of the Head bone above the floor in the rest pose. It repeats the offsets used in the
  // constructor, including the fixed 0.06, so the two must change together. For Orvella: 0.88 +
  // 0.06 + 0.19 + 0.27 + 0.09 = 1.49.
  float head_base() const { return m.hip + 0.06f + m.spine + m.chest + m.neck; }

  // Arms and legs as capsules, hands and shoes.
  void limbs(int skin, int sleeve, int trousers, int shoe, float arm_r, float leg_r, float shoe_len = 0.22f) {
    // The upper arm, forearm and thigh capsules are centred on their bones and one radius longer,
    // so each passes its joints by half a radius and no gap opens at elbow or knee. Thadrek's
    // upper arm is 0.3 + 0.07 = 0.37 long, 0.035 over at each end.
    for (int s = 0; s < 2; ++s) {
      part("Upper arm", arm[s], cap(arm_r, m.upper_arm + arm_r), sleeve, Vec3(0, -m.upper_arm * 0.5f, 0));
      part("Forearm", forearm[s], cap(arm_r * 0.85f, m.forearm + arm_r), sleeve, Vec3(0, -m.forearm * 0.5f, 0));
      part("Hand", hand[s], ell(Vec3(arm_r * 0.8f, 0.07f, arm_r * 0.9f)), skin, Vec3(0, -0.05f, 0.01f));
      part("Thigh", thigh[s], cap(leg_r, m.thigh + leg_r), trousers, Vec3(0, -m.thigh * 0.5f, 0));
      part("Shin", shin[s], cap(leg_r * 0.82f, m.shin + leg_r * 0.5f), trousers, Vec3(0, -m.shin * 0.5f, 0));
      // The shoe is 0.9 ankle heights tall with its centre 0.55 below the ankle joint, so its sole
      // lies 0.55 + 0.45 = 1 ankle height down, exactly on the floor. Moving it forward by 0.3 of
      // its length leaves a fifth behind the ankle and four fifths in front.
      part("Shoe", foot[s], box(Vec3(leg_r * 1.9f, ankle() * 0.9f, shoe_len), 0.02f), shoe,
           Vec3(0, -ankle() * 0.55f, shoe_len * 0.3f));
    }
  }
  // `apart` is the distance of each eye from the middle line, so the eyes stand twice that far
  // from each other. The eye at negative x is recorded first.
  void eyes(float y, float apart, float z, float r, int mat) {
    for (float x : {-apart, apart}) f.eyes.push_back(part("Eye", head, ell(Vec3(r, r * 0.8f, r * 0.6f)), mat, Vec3(x, y, z)));
  }
};

// Glints: pale, a little glow of their own, so that the flashlight catches them.
Vec3 glint(Vec3 c) { return c * 0.35f; }

Figure orvella() {
  Measures me;
  me.hip = 0.88f, me.thigh = 0.41f, me.shin = 0.40f, me.spine = 0.19f, me.chest = 0.27f, me.neck = 0.09f;
  me.shoulder_w = 0.16f, me.upper_arm = 0.29f, me.forearm = 0.27f, me.hip_w = 0.08f;
  // The measures must be complete here, because the constructor lays out the skeleton from them.
  Maker k("Orvella", me);
  int skin = k.material({0.5f, 0.48f, 0.54f, 1});
  int dress = k.material({0.3f, 0.14f, 0.42f, 1});
  int dark = k.material({0.2f, 0.1f, 0.28f, 1});
  int hair = k.material({0.05f, 0.04f, 0.05f, 1});
  int eye = k.material({1.0f, 0.95f, 0.85f, 1}, glint({1.0f, 0.9f, 0.7f}));
  // The four materials are plain indices in the order skin, sleeve, trousers, shoe, so a swapped
  // pair still compiles. Passing `skin` for the trousers leaves her legs bare under the skirt.
  k.limbs(skin, dress, skin, dark, 0.038f, 0.045f, 0.2f);
  // A narrow bodice and a long bell of a skirt to the ankles.
  k.part("Bodice", k.chest, lathe({{0.11f, -0.2f}, {0.13f, -0.05f}, {0.14f, 0.1f}, {0.13f, 0.22f}, {0.06f, 0.3f}, {0.0f, 0.31f}}), dress,
         Vec3(0, 0.0f, 0));
  // The hem ends 0.88 - 0.8 = 0.08 above the floor, just over the ankle joint at 0.07. The skirt
  // hangs on the hips alone and does not bend with the thighs.
  k.part("Skirt", k.hips, lathe({{0.0f, 0.12f}, {0.12f, 0.1f}, {0.16f, -0.2f}, {0.22f, -0.55f}, {0.27f, -0.78f}, {0.27f, -0.8f}}),
         dress);
  k.part("Sash", k.hips, torus(0.13f, 0.018f), dark, Vec3(0, 0.08f, 0));
  k.part("Neck", k.neck, cap(0.04f, 0.12f), skin, Vec3(0, 0.03f, 0));
  k.part("Head", k.head, ell(Vec3(0.085f, 0.115f, 0.1f)), skin, Vec3(0, 0.11f, 0.01f));
  // Long black hair: a cap on the head and strips falling past the shoulders.
  k.part("Hair cap", k.head, ell(Vec3(0.095f, 0.1f, 0.105f)), hair, Vec3(0, 0.14f, -0.015f));
  // Five strips across the back of the head at x = -0.08, -0.04, 0, 0.04 and 0.08. Each is 0.05
  // wide at the top, so neighbours overlap by 0.01 and no scalp shows between them.
  for (int i = 0; i < 5; ++i) {
    float x = -0.08f + 0.04f * i;
    // Follows the round back of the head: z is -0.06 for the outer strips, -0.075 for the next
    // pair and -0.09 in the middle.
    float z = -0.06f - 0.03f * (1.0f - std::abs(x) / 0.08f);
    k.part("Hair", k.head, strip({{x - 0.025f, 0.16f, z}, {x - 0.03f, 0.0f, z - 0.02f}, {x - 0.035f, -0.2f, z - 0.04f}, {x - 0.03f, -0.42f, z - 0.05f}},
                                 {{x + 0.025f, 0.16f, z}, {x + 0.03f, 0.0f, z - 0.02f}, {x + 0.035f, -0.2f, z - 0.04f}, {x + 0.03f, -0.42f, z - 0.05f}}),
           hair);
  }
  // The side locks: both rows share x and differ in z, so these strips face sideways. Scaling x by
  // 1.1 and 1.2 spreads them outwards, from 0.09 to 0.108 at the tips.
  for (float x : {-0.09f, 0.09f})
    k.part("Hair", k.head, strip({{x, 0.14f, 0.05f}, {x * 1.1f, -0.02f, 0.05f}, {x * 1.2f, -0.25f, 0.04f}},
                                 {{x, 0.14f, -0.05f}, {x * 1.1f, -0.02f, -0.06f}, {x * 1.2f, -0.25f, -0.06f}}),
           hair);
  k.eyes(0.125f, 0.032f, 0.1f, 0.016f, eye);
  k.part("Mouth", k.head, box(Vec3(0.05f, 0.008f, 0.01f), 0.003f), dark, Vec3(0, 0.05f, 0.1f));
  Figure& f = k.f;
  // The added amount is how far the top of the figure lies above the Head bone, here 1.49 + 0.23 =
  // 1.72. Check it against the collider height in the header when the head or hair changes.
  f.height = k.head_base() + 0.23f;
  GaitStyle walk;
  walk.speed = 1.0f, walk.period = 1.15f, walk.stance = 0.62f, walk.lift = 0.07f, walk.lean = 2.0f, walk.arm_swing = 10.0f;
  walk.arm_hold = Vec3(6.0f, 0.0f, 2.0f), walk.sway = 4.0f;
  // Copied once the walk is complete, so whatever is not set again below, such as `arm_hold` and
  // `sway`, carries over into the run. A later change to those walk values changes the run too.
  GaitStyle run = walk;
  run.speed = 3.0f, run.period = 0.72f, run.stance = 0.4f, run.lift = 0.16f, run.lean = 10.0f, run.arm_swing = 30.0f, run.elbow = 60.0f;
  run.bob = 0.035f;
  IdleStyle idle;
  idle.head = Vec3(6.0f, 0.0f, 10.0f), idle.sway = 2.5f, idle.elbow = 5.0f;
  // `f.clips` is still empty while the makers run, and is filled in the order idle, walk, run,
  // attack, laugh, fall.
  f.clips = {make_idle(f, idle), make_gait(f, "Walk", walk), make_gait(f, "Run", run), make_attack(f, 0.8f, 1.0f),
             make_laugh(f), make_fall(f)};
  // Tilts the same way as the idle's head, 8 beside 10 about z. Thadrek and the nun leave the bias
  // at its default.
  f.look_bias = Vec3(0.0f, 0.0f, 8.0f);
  return f;
}

Figure thadrek() {
  Measures me;
  me.hip = 0.9f, me.thigh = 0.42f, me.shin = 0.41f, me.spine = 0.2f, me.chest = 0.3f, me.neck = 0.06f;
  me.shoulder_w = 0.2f, me.upper_arm = 0.3f, me.forearm = 0.28f, me.hip_w = 0.11f;
  Maker k("Thadrek", me);
  int skin = k.material({0.62f, 0.46f, 0.38f, 1});
  int shirt = k.material({0.55f, 0.2f, 0.12f, 1});
  int apron = k.material({0.28f, 0.22f, 0.16f, 1});
  int trousers = k.material({0.16f, 0.15f, 0.14f, 1});
  int boot = k.material({0.08f, 0.07f, 0.06f, 1});
  int eye = k.material({1.0f, 0.9f, 0.7f, 1}, glint({1.0f, 0.6f, 0.3f}));
  k.limbs(skin, shirt, trousers, boot, 0.07f, 0.075f, 0.26f);
  // A barrel chest wider than his hips, a butcher's apron, a bald head on a bull neck.
  k.part("Belly", k.spine, ell(Vec3(0.2f, 0.18f, 0.17f)), shirt, Vec3(0, 0.12f, 0.02f));
  k.part("Chest", k.chest, box(Vec3(0.46f, 0.32f, 0.28f), 0.1f), shirt, Vec3(0, 0.15f, 0));
  // The turn of 90 degrees about z lays the capsule across the body. It reaches 0.25 to each side
  // at height 0.25, which covers the arm joints at 0.2 and 0.258.
  k.part("Shoulders", k.chest, cap(0.09f, 0.5f), shirt, Vec3(0, 0.25f, 0), Vec3(0, 0, 90));
  // The apron has to stay in front of the belly, whose foremost point is 0.02 + 0.17 = 0.19 at
  // height 0.12. The strip is at about 0.196 there, so a bigger belly would poke through.
  k.part("Apron", k.spine, strip({{-0.16f, 0.34f, 0.19f}, {-0.17f, 0.0f, 0.2f}, {-0.18f, -0.38f, 0.2f}},
                                 {{0.16f, 0.34f, 0.19f}, {0.17f, 0.0f, 0.2f}, {0.18f, -0.38f, 0.2f}}),
         apron);
  k.part("Hips", k.hips, ell(Vec3(0.17f, 0.12f, 0.14f)), trousers, Vec3(0, 0.0f, 0));
  k.part("Neck", k.neck, cap(0.08f, 0.16f), skin, Vec3(0, 0.03f, 0));
  k.part("Head", k.head, ell(Vec3(0.1f, 0.12f, 0.11f)), skin, Vec3(0, 0.1f, 0.01f));
  k.part("Brow", k.head, box(Vec3(0.17f, 0.03f, 0.04f), 0.012f), skin, Vec3(0, 0.135f, 0.085f));
  k.part("Jaw", k.head, box(Vec3(0.16f, 0.06f, 0.12f), 0.03f), skin, Vec3(0, 0.03f, 0.03f));
  k.eyes(0.11f, 0.04f, 0.112f, 0.015f, eye);
  Figure& f = k.f;
  f.height = k.head_base() + 0.22f;
  GaitStyle walk;
  walk.speed = 1.0f, walk.period = 1.3f, walk.stance = 0.66f, walk.lift = 0.06f, walk.lean = 6.0f, walk.arm_swing = 16.0f;
  walk.sway = 6.0f, walk.bob = 0.03f, walk.arm_hold = Vec3(0.0f, 0.0f, 8.0f), walk.elbow = 20.0f;
  GaitStyle run = walk;
  run.speed = 3.0f, run.period = 0.8f, run.stance = 0.45f, run.lift = 0.13f, run.lean = 14.0f, run.arm_swing = 28.0f, run.elbow = 55.0f;
  IdleStyle idle;
  idle.lean = 5.0f, idle.arm_hold = Vec3(0.0f, 0.0f, 8.0f), idle.elbow = 15.0f, idle.breathe = 3.5f;
  f.clips = {make_idle(f, idle), make_gait(f, "Walk", walk), make_gait(f, "Run", run), make_attack(f, 0.9f, 0.8f),
             make_laugh(f), make_fall(f)};
  return f;
}

Figure nun() {
  Measures me;
  me.hip = 0.88f, me.thigh = 0.41f, me.shin = 0.4f, me.spine = 0.2f, me.chest = 0.27f, me.neck = 0.07f;
  me.shoulder_w = 0.15f, me.upper_arm = 0.27f, me.forearm = 0.25f;
  Maker k("Nun", me);
  int face = k.material({0.6f, 0.58f, 0.55f, 1});
  int habit = k.material({0.06f, 0.06f, 0.07f, 1});
  int white = k.material({0.72f, 0.72f, 0.68f, 1});
  // Her glow is given directly instead of through `glint`: the red of 0.5 is stronger than the
  // 0.35 that `glint` makes of a full channel.
  int eye = k.material({0.2f, 0.02f, 0.02f, 1}, {0.5f, 0.04f, 0.02f});
  int cross = k.material({0.7f, 0.6f, 0.3f, 1});
  k.limbs(habit, habit, habit, habit, 0.05f, 0.05f, 0.2f);
  // One long robe from the shoulders to the floor, a white coif and a black veil over it.
  k.part("Robe", k.hips, lathe({{0.0f, 0.62f}, {0.13f, 0.6f}, {0.17f, 0.4f}, {0.19f, 0.0f}, {0.24f, -0.5f}, {0.28f, -0.84f}, {0.28f, -0.86f}}),
         habit);
  k.part("Collar", k.neck, lathe({{0.0f, 0.0f}, {0.14f, -0.02f}, {0.15f, -0.05f}, {0.06f, 0.04f}}), white, Vec3(0, 0.0f, 0.0f));
  k.part("Coif", k.head, ell(Vec3(0.095f, 0.12f, 0.1f)), white, Vec3(0, 0.1f, -0.005f));
  // The face reaches z = 0.045 + 0.06 = 0.105 and the coif only 0.095, so the face shows through
  // its front.
  k.part("Face", k.head, ell(Vec3(0.07f, 0.09f, 0.06f)), face, Vec3(0, 0.09f, 0.045f));
  // Set back by 0.03 so that the face stays uncovered: around face height the veil's radius is
  // about 0.125, which puts its front at 0.095, behind the face's 0.105.
  k.part("Veil", k.head, lathe({{0.0f, 0.25f}, {0.08f, 0.24f}, {0.12f, 0.17f}, {0.13f, 0.0f}, {0.16f, -0.22f}, {0.17f, -0.24f}}), habit,
         Vec3(0, 0.0f, -0.03f));
  k.part("Cross", k.chest, box(Vec3(0.02f, 0.09f, 0.01f), 0.003f), cross, Vec3(0, 0.08f, 0.16f));
  k.part("Cross bar", k.chest, box(Vec3(0.06f, 0.02f, 0.01f), 0.003f), cross, Vec3(0, 0.1f, 0.16f));
  k.eyes(0.1f, 0.026f, 0.1f, 0.013f, eye);
  k.part("Mouth", k.head, ell(Vec3(0.022f, 0.01f, 0.01f)), habit, Vec3(0, 0.04f, 0.1f));
  Figure& f = k.f;
  f.height = k.head_base() + 0.25f;
  // She glides: short steps, little lift, hands folded at the waist.
  GaitStyle walk;
  walk.speed = 1.0f, walk.period = 0.9f, walk.stance = 0.7f, walk.lift = 0.04f, walk.lean = 0.0f, walk.arm_swing = 0.0f;
  walk.arm_hold = Vec3(38.0f, -20.0f, -10.0f), walk.elbow = 70.0f, walk.sway = 1.0f, walk.bob = 0.008f, walk.head_nod = 0.0f;
  GaitStyle run = walk;
  run.speed = 3.0f, run.period = 0.62f, run.stance = 0.45f, run.lift = 0.1f, run.lean = 12.0f, run.arm_swing = 8.0f;
  IdleStyle idle;
  // The idle style takes nothing from the walk, so the arm and elbow values are repeated to keep
  // the hands folded when she stops.
  idle.arm_hold = Vec3(38.0f, -20.0f, -10.0f), idle.elbow = 70.0f, idle.sway = 0.5f, idle.head = Vec3(10.0f, 0.0f, 0.0f);
  f.clips = {make_idle(f, idle), make_gait(f, "Walk", walk), make_gait(f, "Run", run), make_attack(f, 0.7f, 1.0f),
             make_laugh(f), make_fall(f)};
  return f;
}

Figure zombie() {
  Measures me;
  me.hip = 0.86f, me.thigh = 0.4f, me.shin = 0.4f, me.spine = 0.19f, me.chest = 0.27f, me.neck = 0.07f;
  me.shoulder_w = 0.17f, me.upper_arm = 0.29f, me.forearm = 0.27f;
  Maker k("Zombi", me);
  int skin = k.material({0.42f, 0.52f, 0.34f, 1});
  int shirt = k.material({0.45f, 0.42f, 0.36f, 1});
  int blood = k.material({0.35f, 0.04f, 0.03f, 1});
  int trousers = k.material({0.2f, 0.22f, 0.28f, 1});
  int eye = k.material({0.9f, 0.95f, 0.6f, 1}, glint({0.8f, 1.0f, 0.4f}));
  k.limbs(skin, skin, trousers, trousers, 0.042f, 0.05f, 0.21f);
  k.part("Torso", k.chest, box(Vec3(0.32f, 0.36f, 0.2f), 0.06f), shirt, Vec3(0, 0.1f, 0));
  k.part("Belly", k.spine, box(Vec3(0.28f, 0.2f, 0.18f), 0.05f), shirt, Vec3(0, 0.08f, 0));
  // Torn shirt tails and a wound.
  for (int i = 0; i < 4; ++i) {
    // The factor (i * 7) % 3 gives 0, 1, 2, 0, so the rags are 0.12, 0.18, 0.24 and 0.12 long:
    // uneven, yet the same on each run. Each is 0.06 wide at the top with a 0.02 gap to the next.
    float x = -0.12f + 0.08f * i, len = 0.12f + 0.06f * ((i * 7) % 3);
    k.part("Rag", k.spine, strip({{x, 0.0f, 0.1f}, {x + 0.01f, -len, 0.11f}}, {{x + 0.06f, 0.0f, 0.1f}, {x + 0.05f, -len * 0.7f, 0.11f}}), shirt);
  }
  k.part("Wound", k.chest, ell(Vec3(0.06f, 0.05f, 0.02f)), blood, Vec3(0.06f, 0.12f, 0.1f));
  k.part("Neck", k.neck, cap(0.045f, 0.12f), skin, Vec3(0, 0.03f, 0));
  k.part("Head", k.head, ell(Vec3(0.09f, 0.11f, 0.1f)), skin, Vec3(0, 0.1f, 0.01f));
  k.part("Jaw", k.head, box(Vec3(0.1f, 0.04f, 0.07f), 0.015f), skin, Vec3(0, 0.01f, 0.04f), Vec3(12, 0, 0));
  k.part("Mouth", k.head, ell(Vec3(0.035f, 0.018f, 0.02f)), blood, Vec3(0, 0.04f, 0.09f));
  k.eyes(0.12f, 0.034f, 0.102f, 0.017f, eye);
  Figure& f = k.f;
  f.height = k.head_base() + 0.22f;
  // Shambling: hunched, arms reaching out, the right leg dragged.
  GaitStyle walk;
  walk.speed = 1.0f, walk.period = 1.4f, walk.stance = 0.68f, walk.lift = 0.07f, walk.lean = 16.0f, walk.arm_swing = 6.0f;
  // The run copies these, so the limp and the outstretched arms stay at speed; the idle holds the
  // arms at only 14.
  walk.arm_hold = Vec3(70.0f, -6.0f, 0.0f), walk.elbow = 10.0f, walk.limp = 0.7f, walk.sway = 7.0f, walk.bob = 0.03f;
  GaitStyle run = walk;
  run.speed = 3.0f, run.period = 0.8f, run.stance = 0.46f, run.lift = 0.12f, run.lean = 24.0f, run.arm_swing = 10.0f;
  IdleStyle idle;
  idle.lean = 14.0f, idle.head = Vec3(-8.0f, 0.0f, 22.0f), idle.arm_hold = Vec3(14.0f, 0.0f, 0.0f), idle.sway = 3.0f;
  f.clips = {make_idle(f, idle), make_gait(f, "Walk", walk), make_gait(f, "Run", run), make_attack(f, 0.8f, 1.0f),
             make_laugh(f), make_fall(f)};
  f.look_bias = Vec3(0.0f, 0.0f, 18.0f);
  return f;
}

Figure clown() {
  Measures me;
  me.hip = 0.84f, me.thigh = 0.39f, me.shin = 0.38f, me.spine = 0.18f, me.chest = 0.25f, me.neck = 0.05f;
  me.shoulder_w = 0.17f, me.upper_arm = 0.27f, me.forearm = 0.25f, me.hip_w = 0.1f;
  Maker k("Clown", me);
  int face = k.material({0.78f, 0.77f, 0.74f, 1});
  int suit = k.material({0.8f, 0.18f, 0.12f, 1});
  int yellow = k.material({0.95f, 0.75f, 0.15f, 1});
  int hair = k.material({1.0f, 0.45f, 0.08f, 1});
  int nose = k.material({0.9f, 0.05f, 0.05f, 1}, {0.15f, 0.0f, 0.0f});
  int shoe = k.material({0.12f, 0.3f, 0.8f, 1});
  int eye = k.material({0.05f, 0.05f, 0.05f, 1}, {0.3f, 0.3f, 0.25f});
  int ruff = k.material({0.92f, 0.92f, 0.95f, 1});
  // The long shoes are close to the limit: their front corners lie 0.24 ahead and 0.157 to the
  // side, about 0.287 from the middle, against a collider radius of 0.3.
  k.limbs(face, suit, suit, shoe, 0.055f, 0.06f, 0.3f);
  // A baggy round suit with pompoms, a ruff, a white face with a red nose, orange tufts and a hat.
  k.part("Suit", k.spine, ell(Vec3(0.2f, 0.3f, 0.17f)), suit, Vec3(0, 0.2f, 0));
  k.part("Trousers", k.hips, lathe({{0.0f, 0.1f}, {0.19f, 0.08f}, {0.2f, -0.1f}, {0.16f, -0.22f}, {0.0f, -0.23f}}), yellow);
  // The pompoms climb 0.02, 0.11, 0.20 while z falls back 0.16, 0.15, 0.14, following the curve of
  // the suit so that each stays half sunk in it.
  for (int i = 0; i < 3; ++i) k.part("Pompom", k.chest, ell(Vec3(0.035f)), yellow, Vec3(0, 0.02f + 0.09f * i, 0.16f - 0.01f * i));
  k.part("Ruff", k.neck, torus(0.12f, 0.04f), ruff, Vec3(0, 0.0f, 0));
  k.part("Head", k.head, ell(Vec3(0.11f, 0.12f, 0.11f)), face, Vec3(0, 0.11f, 0.01f));
  k.part("Nose", k.head, ell(Vec3(0.03f)), nose, Vec3(0, 0.09f, 0.12f));
  // The ends lie higher than the middle, 0.07 against 0.035, which makes the smile; z drops
  // towards the ends to follow the round face. It shares the nose's material and so its faint
  // glow.
  k.part("Smile", k.head, tube({{-0.06f, 0.07f, 0.085f}, {-0.03f, 0.04f, 0.1f}, {0.0f, 0.035f, 0.105f}, {0.03f, 0.04f, 0.1f}, {0.06f, 0.07f, 0.085f}}, 0.01f),
         nose);
  for (float x : {-0.12f, 0.12f}) k.part("Tuft", k.head, ell(Vec3(0.06f, 0.05f, 0.06f)), hair, Vec3(x, 0.14f, -0.01f));
  k.part("Hat", k.head, lathe({{0.0f, 0.0f}, {0.075f, 0.0f}, {0.05f, 0.095f}, {0.0f, 0.19f}}), yellow, Vec3(0, 0.2f, -0.01f));
  k.part("Hat pompom", k.head, ell(Vec3(0.025f)), suit, Vec3(0.0f, 0.39f, -0.01f));
  k.eyes(0.14f, 0.04f, 0.112f, 0.018f, eye);
  Figure& f = k.f;
  // The 0.415 is the hat pompom's centre at 0.39 plus its radius of 0.025. The total is 1.38 +
  // 0.415 = 1.795, only 5 mm under the collider's 1.8, so a taller hat needs a shorter body.
  f.height = k.head_base() + 0.415f;
  // A bouncy skipping walk with wide swinging arms.
  GaitStyle walk;
  walk.speed = 1.0f, walk.period = 1.0f, walk.stance = 0.58f, walk.lift = 0.13f, walk.lean = -2.0f, walk.arm_swing = 34.0f;
  walk.bob = 0.045f, walk.sway = 6.0f, walk.arm_hold = Vec3(0.0f, 0.0f, 14.0f), walk.head_nod = 6.0f;
  GaitStyle run = walk;
  run.speed = 3.0f, run.period = 0.66f, run.stance = 0.4f, run.lift = 0.18f, run.lean = 8.0f, run.arm_swing = 40.0f, run.elbow = 50.0f;
  IdleStyle idle;
  idle.head = Vec3(0.0f, 0.0f, -14.0f), idle.sway = 4.0f, idle.arm_hold = Vec3(0.0f, 0.0f, 10.0f), idle.period = 2.0f;
  f.clips = {make_idle(f, idle), make_gait(f, "Walk", walk), make_gait(f, "Run", run), make_attack(f, 0.7f, 1.0f),
             make_laugh(f), make_fall(f)};
  f.look_bias = Vec3(0.0f, 0.0f, -10.0f);
  return f;
}

}  // namespace

// The returned reference stays valid until the program exits, and repeated calls give the same
// object, so callers need no copy.
const Figure& villain_figure(int character) {
  // The order here is the character index. Raising the count without adding a builder still
  // compiles and leaves an empty figure at the end.
  static const std::array<Figure, kVillainFigureCount> figures = {orvella(), thadrek(), nun(), zombie(), clown()};
  // Both ends are checked before the cast, since -1 would otherwise turn into a huge index; -1 and
  // 5 both give Orvella.
  if (character < 0 || character >= kVillainFigureCount) character = 0;
  return figures[static_cast<size_t>(character)];
}

}  // namespace figures
