#pragma once
// Clips made from a few numbers: a walk or run cycle whose planted foot moves back at exactly
// the clip's ground speed (two-bone leg reach to a foot path), and idle and attack loops.
#include "figures/FigureDesc.h"

namespace figures {

// The bones a humanoid figure's clips move, by index into Figure::bones.
struct Rig {
  int hips = -1, spine = -1, chest = -1, neck = -1, head = -1;
  int arm[2] = {-1, -1}, forearm[2] = {-1, -1};     // 0 left, 1 right
  int thigh[2] = {-1, -1}, shin[2] = {-1, -1}, foot[2] = {-1, -1};
  static Rig of(const Figure& f);
};

struct GaitStyle {
  float speed = 1.0f;        // ground speed at playback rate 1, m/s
  float period = 1.1f;       // seconds per cycle (two steps)
  float stance = 0.62f;      // part of the cycle a foot is planted [0.3 .. 0.8]
  float lift = 0.1f;         // foot lift in the swing, m
  float bob = 0.02f;         // hip bob, m
  float lean = 4.0f;         // body lean forward, degrees
  float arm_swing = 22.0f;   // degrees each way
  float elbow = 12.0f;       // forearm bend, degrees
  Vec3 arm_hold{0.0f};       // added to both arms (zombie reach: a pitch forward)
  float limp = 0.0f;         // 0..1: the right leg drags (shorter lift, a dip)
  float sway = 3.0f;         // hip roll, degrees
  float head_nod = 2.0f;     // degrees
};

// Fills `out` with a looping cycle for `state` ("Walk", "Run").
Clip make_gait(const Figure& f, const std::string& state, const GaitStyle& s);

struct IdleStyle {
  float period = 3.0f;
  float breathe = 2.0f;       // chest pitch, degrees
  float lean = 0.0f;          // degrees forward
  Vec3 head{0.0f};            // head held at this turn
  Vec3 arm_hold{0.0f};        // both arms
  float elbow = 8.0f;
  float sway = 1.5f;          // degrees of slow side sway
};
Clip make_idle(const Figure& f, const IdleStyle& s);

// Reaching for the player: lunge, arms up and forward, a grab; loops.
Clip make_attack(const Figure& f, float period, float reach);

// Head thrown back, shoulders shaking: the laugh at a sighting (played over the other clips).
Clip make_laugh(const Figure& f);

// Knocked out: the knees give, the body folds and drops to the floor (not looping).
Clip make_fall(const Figure& f);

// The hip joint's height above the floor in the rest pose.
float hip_height(const Figure& f);

}  // namespace figures
