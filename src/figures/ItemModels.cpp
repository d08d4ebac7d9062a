/*
 * Builds the carried items out of simple shapes and turns figures into cached pictures. Each maker
 * function fills a Make with materials first, then parts that refer to them by index, then the
 * hold and icon angles where the defaults don't suit. item_model builds the whole table on its
 * first call and hands out references into it. The two picture functions look in their own cache
 * by index and size, and draw through figure_items and picture_sprite when the entry is still
 * empty.
 */
#include "figures/ItemModels.h"

#include <array>
#include <cmath>
#include <map>

#include "figures/Picture.h"
#include "figures/VillainFigures.h"
#include "figures/ShapeMakers.h"

namespace figures {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects one item's figure. The constructor adds the single bone at the origin, and part() ties
// each shape to it as bone 0, so an item is rigid and its part offsets are measured from the
// item's own origin.
struct Make {
  ItemModel m;
  Make(const char* name) {
    m.figure.name = name;
    m.figure.bones.push_back({"Item", -1, Vec3(0.0f)});
  }
  // Returns the new material's place in the list, which is what part() takes. Materials are only
  // appended, so indices given out earlier stay right.
  int mat(Vec4 c, Vec3 e = Vec3(0.0f)) {
    m.figure.materials.push_back({c, e});
    return static_cast<int>(m.figure.materials.size()) - 1;
  }
  void part(const char* name, Shape s, int material, Vec3 offset = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
    m.figure.parts.push_back({name, 0, std::move(s), material, offset, euler});
  }
};

Shape box(Vec3 size, float bevel = 0.004f) { return shapes::box(size, bevel); }
using shapes::extrude, shapes::lathe, shapes::strip, shapes::torus, shapes::tube;
Shape ell(Vec3 r) { return shapes::ellipsoid(r); }
Shape cap(float r, float len) { return shapes::capsule(r, len); }
// Corners run from +X towards +Y and the first isn't repeated at the end. The radius reaches the
// corners, not the flats: six sides at 0.013 measure 0.026 across corners but about 0.0225 across
// flats.
std::vector<Vec2> polygon(int sides, float r) {
  std::vector<Vec2> p;
  for (int i = 0; i < sides; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / sides;
    p.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return p;
}

// A flat key lying along X: a bow (ring) at -X, the shaft and the bit's teeth at +X.
void key(Make& k, int metal, float length, int head_mat, bool rubber_head) {
  // The head's size and place follow from the length. A key of 0.1 has a bow of 0.022, so its head
  // is centred at x -0.05 + 0.022 = -0.028.
  const float bow = length * 0.22f;
  if (rubber_head) {
    k.part("Head", box(Vec3(bow * 2.2f, 0.012f, bow * 2.0f), 0.005f), head_mat, Vec3(-length * 0.5f + bow, 0.0f, 0.0f));
    k.part("Ring", torus(bow * 0.35f, 0.0025f), metal, Vec3(-length * 0.5f + bow * 0.5f, 0.0f, 0.0f));
  } else {
    k.part("Bow", torus(bow * 0.8f, bow * 0.28f), head_mat, Vec3(-length * 0.5f + bow, 0.0f, 0.0f));
  }
  // At length 0.1 the shaft runs from x -0.019 to 0.043, so it starts inside the head, and the two
  // read as one piece.
  k.part("Shaft", box(Vec3(length * 0.62f, 0.006f, 0.009f), 0.002f), metal, Vec3(length * 0.12f, 0.0f, 0.0f));
  // The teeth have a fixed size and don't scale with the key. Moving them by half the length less
  // their own 0.04 puts their end at the key's tip: x 0.01 to 0.05 for a length of 0.1. The
  // quarter turn about X lays the upright outline flat.
  k.part("Bit", extrude({{0.0f, 0.0f}, {0.04f, 0.0f}, {0.04f, 0.012f}, {0.032f, 0.018f}, {0.024f, 0.012f}, {0.016f, 0.02f},
                         {0.008f, 0.012f}, {0.0f, 0.016f}},
                        0.006f),
         metal, Vec3(length * 0.5f - 0.04f, 0.0f, 0.004f), Vec3(90.0f, 0.0f, 0.0f));
}

ItemModel crowbar() {
  Make k("Crowbar");
  int steel = k.mat({0.6f, 0.1f, 0.07f, 1});
  int bare = k.mat({0.55f, 0.56f, 0.58f, 1});
  // A hex bar with the hook at one end and the flat claw at the other.
  std::vector<Vec3> hook;
  // A half circle of radius 0.05 in nine points. It leaves the bar's end at (-0.24, 0, 0), is
  // furthest out at x -0.29, z 0.05 and comes back to x -0.24 at z 0.1, so the first point must
  // stay equal to the bar's end.
  for (int i = 0; i <= 8; ++i) {
    float a = kPi * static_cast<float>(i) / 8.0f;
    hook.push_back(Vec3(-0.24f - 0.05f * std::sin(a), 0.0f, 0.05f - 0.05f * std::cos(a)));
  }
  k.part("Bar", tube({{-0.24f, 0.0f, 0.0f}, {0.22f, 0.0f, 0.0f}}, 0.012f), steel);
  k.part("Hook", tube(hook, 0.012f), steel);
  k.part("Claw", box(Vec3(0.07f, 0.006f, 0.03f), 0.003f), bare, Vec3(0.25f, 0.0f, -0.008f), Vec3(0.0f, 12.0f, 0.0f));
  k.m.hold_offset = Vec3(0.0f, 0.02f, 0.05f);
  k.m.hold_euler = Vec3(0.0f, 80.0f, -40.0f);
  return k.m;
}

// The profile's pairs are radius and height, turned round Y. It starts at radius 0, which closes
// the base, and ends at radius 0.045, which leaves the mouth open.
ItemModel vase() {
  Make k("Vase");
  int glaze = k.mat({0.3f, 0.42f, 0.62f, 1});
  int band = k.mat({0.8f, 0.7f, 0.4f, 1});
  k.part("Body", lathe({{0.0f, -0.15f}, {0.05f, -0.15f}, {0.075f, -0.1f}, {0.08f, -0.03f}, {0.06f, 0.06f}, {0.03f, 0.11f},
                        {0.035f, 0.14f}, {0.045f, 0.15f}}),
         glaze);
  // At y -0.05 the body's radius is about 0.0786, between 0.075 and 0.08 on the profile, so a ring
  // of 0.079 sits half sunk in the glaze. Changing the profile there means changing this radius
  // too.
  k.part("Band", torus(0.079f, 0.006f), band, Vec3(0.0f, -0.05f, 0.0f));
  k.m.hold_offset = Vec3(0.0f, -0.11f, 0.0f);  // held by the neck
  k.m.icon_pitch = 15.0f;
  return k.m;
}

ItemModel gas_can() {
  Make k("Gas can");
  int red = k.mat({0.7f, 0.08f, 0.05f, 1});
  int black = k.mat({0.08f, 0.08f, 0.08f, 1});
  int yellow = k.mat({0.9f, 0.75f, 0.1f, 1});
  k.part("Tank", box(Vec3(0.26f, 0.26f, 0.14f), 0.03f), red, Vec3(0.0f, -0.03f, 0.0f));
  // Smaller than the tank in width and height but 0.01 deeper, so it stands out 0.005 as a raised
  // panel on both the front and the back.
  k.part("Rib", box(Vec3(0.2f, 0.2f, 0.15f), 0.02f), red, Vec3(0.0f, -0.03f, 0.0f));
  k.part("Handle", tube({{-0.09f, 0.1f, 0.0f}, {-0.07f, 0.15f, 0.0f}, {0.04f, 0.15f, 0.0f}, {0.06f, 0.1f, 0.0f}}, 0.012f), red);
  k.part("Spout", tube({{0.1f, 0.1f, 0.0f}, {0.14f, 0.15f, 0.0f}, {0.16f, 0.17f, 0.0f}}, 0.014f), black);
  k.part("Cap", lathe({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}), yellow, Vec3(0.1f, 0.1f, 0.0f));
  // Carried by its handle: the hand closes round the handle's top, the tank hangs below.
  k.m.hold_offset = Vec3(0.0f, -0.15f, 0.04f);
  // A turn about Y leaves heights alone, so the -0.15 above still brings the handle's top, at y
  // 0.15 in the model, level with the hand.
  k.m.hold_euler = Vec3(0.0f, 90.0f, 0.0f);
  return k.m;
}

ItemModel spark_plug() {
  Make k("Spark plug");
  int ceramic = k.mat({0.92f, 0.92f, 0.9f, 1});
  int steel = k.mat({0.62f, 0.62f, 0.64f, 1});
  int copper = k.mat({0.75f, 0.45f, 0.25f, 1});
  // Standing: the terminal and white insulator on top, the hex nut, the threaded end.
  k.part("Insulator", lathe({{0.0f, 0.0f}, {0.011f, 0.0f}, {0.009f, 0.03f}, {0.007f, 0.045f}, {0.004f, 0.05f}}), ceramic,
         Vec3(0.0f, 0.0f, 0.0f));
  k.part("Terminal", lathe({{0.0f, 0.0f}, {0.004f, 0.0f}, {0.004f, 0.01f}, {0.0f, 0.01f}}), steel, Vec3(0.0f, 0.048f, 0.0f));
  // The turn about X makes the nut's axis upright. Its thickness of 0.014 is just the space
  // between the insulator's foot at y 0 and the top of the thread at -0.014.
  k.part("Hex", extrude(polygon(6, 0.013f), 0.014f), steel, Vec3(0.0f, -0.007f, 0.0f), Vec3(90.0f, 0.0f, 0.0f));
  k.part("Thread", lathe({{0.0f, -0.05f}, {0.007f, -0.05f}, {0.007f, -0.014f}, {0.0f, -0.014f}}), copper);
  // Reaches from y -0.058 to -0.05, where it meets the end of the thread.
  k.part("Electrode", box(Vec3(0.003f, 0.008f, 0.003f), 0.0f), steel, Vec3(0.0f, -0.054f, 0.0f));
  k.m.hold_offset = Vec3(0.0f, 0.0f, 0.02f);
  k.m.hold_euler = Vec3(0.0f, 0.0f, -30.0f);
  k.m.icon_pitch = 20.0f;
  return k.m;
}

ItemModel padlock_key() {
  Make k("Padlock key");
  // The second colour is emission. draw_picture adds it after the lighting, so the key keeps some
  // of its tint on faces turned away from the light.
  int brass = k.mat({0.82f, 0.66f, 0.22f, 1}, {0.12f, 0.09f, 0.02f});
  key(k, brass, 0.1f, brass, false);
  k.m.hold_euler = Vec3(0.0f, 60.0f, 0.0f);
  return k.m;
}

ItemModel boat_steering() {
  Make k("Boat steering wheel");
  int wood = k.mat({0.42f, 0.26f, 0.12f, 1});
  int brass = k.mat({0.75f, 0.6f, 0.25f, 1});
  k.part("Rim", torus(0.16f, 0.014f), wood);
  k.part("Hub", lathe({{0.0f, -0.025f}, {0.035f, -0.025f}, {0.035f, 0.025f}, {0.0f, 0.025f}}), brass);
  // Six spokes, 60 degrees apart, in the XZ plane the rim lies in. Each starts at 0.03, inside the
  // hub's radius of 0.035, and goes on to 0.205, past the rim's outer edge at 0.174, so the pegs
  // stand clear as hand grips.
  for (int i = 0; i < 6; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / 6.0f;
    Vec3 d(std::sin(a), 0.0f, std::cos(a));
    k.part("Spoke", tube({d * 0.03f, d * 0.205f}, 0.008f), wood);
    k.part("Peg", ell(Vec3(0.013f)), wood, d * 0.205f);
  }
  k.m.hold_offset = Vec3(-0.05f, 0.02f, 0.12f);
  k.m.hold_euler = Vec3(-70.0f, 0.0f, 0.0f);
  // The wheel lies flat, so the icon looks down on it more steeply than the default 35 degrees; a
  // low view would squash the ring to a thin ellipse.
  k.m.icon_pitch = 55.0f;
  return k.m;
}

ItemModel boat_key() {
  Make k("Boat key");
  int steel = k.mat({0.7f, 0.7f, 0.72f, 1});
  int foam = k.mat({0.2f, 0.45f, 0.9f, 1}, {0.03f, 0.07f, 0.15f});
  // The last argument picks the block-shaped head with a small ring through it instead of the
  // plain bow; here both are the same steel.
  key(k, steel, 0.08f, steel, true);
  k.part("Float", box(Vec3(0.05f, 0.02f, 0.03f), 0.008f), foam, Vec3(-0.075f, 0.0f, 0.0f));
  k.m.hold_euler = Vec3(0.0f, 60.0f, 0.0f);
  return k.m;
}

ItemModel weapon_key() {
  Make k("Weapon key");
  int steel = k.mat({0.62f, 0.62f, 0.66f, 1}, {0.06f, 0.06f, 0.06f});
  int tag = k.mat({0.7f, 0.1f, 0.08f, 1});
  key(k, steel, 0.1f, steel, false);
  k.part("Tag", box(Vec3(0.03f, 0.004f, 0.02f), 0.002f), tag, Vec3(-0.07f, 0.0f, 0.0f));
  k.m.hold_euler = Vec3(0.0f, 60.0f, 0.0f);
  return k.m;
}

ItemModel taser_gun() {
  Make k("Taser gun");
  int yellow = k.mat({0.9f, 0.75f, 0.1f, 1}, {0.12f, 0.1f, 0.0f});
  int black = k.mat({0.07f, 0.07f, 0.08f, 1});
  int dart = k.mat({0.3f, 0.7f, 1.0f, 1}, {0.1f, 0.25f, 0.4f});
  // A pistol outline seen from its side (x forward, y up), extruded to its width.
  k.part("Body", extrude({{-0.09f, 0.02f}, {0.08f, 0.02f}, {0.09f, 0.045f}, {-0.09f, 0.045f}}, 0.035f), yellow);
  k.part("Grip", extrude({{-0.08f, 0.02f}, {-0.04f, 0.02f}, {-0.055f, -0.05f}, {-0.095f, -0.05f}}, 0.03f), black);
  // A torus lies flat in XZ, as the wheels do, so the quarter turn about X stands it up in the
  // plane of the pistol's outline.
  k.part("Trigger guard", torus(0.014f, 0.003f), black, Vec3(-0.025f, 0.0f, 0.0f), Vec3(90.0f, 0.0f, 0.0f));
  k.part("Cartridge", box(Vec3(0.03f, 0.03f, 0.04f), 0.004f), black, Vec3(0.1f, 0.032f, 0.0f));
  // Capsules stand along Y, and 90 degrees about Z lays this one along the barrel. Its centre at x
  // 0.125 is past the cartridge's front face at 0.115, so more than half of it shows.
  k.part("Dart", cap(0.007f, 0.04f), dart, Vec3(0.125f, 0.032f, 0.0f), Vec3(0.0f, 0.0f, 90.0f));
  k.m.hold_offset = Vec3(0.0f, 0.0f, 0.0f);
  // The model points along X while the view looks along Z, so it needs this quarter turn to lie
  // along the view.
  k.m.hold_euler = Vec3(0.0f, -90.0f, 0.0f);
  // With no yaw the icon shows the side outline drawn in XY; the default 30 degrees would
  // foreshorten the barrel.
  k.m.icon_yaw = 0.0f, k.m.icon_pitch = 10.0f;
  return k.m;
}

ItemModel security_key() {
  Make k("Security key");
  int steel = k.mat({0.7f, 0.72f, 0.72f, 1});
  int green = k.mat({0.15f, 0.7f, 0.28f, 1}, {0.03f, 0.14f, 0.05f});
  key(k, steel, 0.1f, green, true);
  k.m.hold_euler = Vec3(0.0f, 60.0f, 0.0f);
  return k.m;
}

ItemModel cutting_key() {
  Make k("Bolt cutters");
  int steel = k.mat({0.58f, 0.6f, 0.62f, 1});
  int grip = k.mat({0.75f, 0.12f, 0.08f, 1}, {0.1f, 0.02f, 0.01f});
  // Two long arms from the jaws at +X, spread a little, with red grips.
  for (float side : {-1.0f, 1.0f}) {
    k.part("Arm", tube({{0.09f, 0.0f, side * 0.008f}, {0.0f, 0.0f, side * 0.015f}, {-0.14f, 0.0f, side * 0.04f}}, 0.006f), steel);
    // The grip carries on the line of its arm, which spreads by 0.025 over its last 0.14 of
    // length, about 10 degrees. Changing the arm's end points means changing this angle and offset
    // as well.
    k.part("Grip", cap(0.011f, 0.09f), grip, Vec3(-0.17f, 0.0f, side * 0.047f), Vec3(0.0f, side * -10.0f, 90.0f));
    k.part("Jaw", extrude({{0.0f, 0.0f}, {0.05f, side * 0.002f}, {0.06f, side * 0.012f}, {0.0f, side * 0.018f}}, 0.01f), steel,
           Vec3(0.09f, 0.0f, 0.0f), Vec3(90.0f, 0.0f, 0.0f));
  }
  k.part("Pivot", lathe({{0.0f, -0.008f}, {0.012f, -0.008f}, {0.012f, 0.008f}, {0.0f, 0.008f}}), steel, Vec3(0.09f, 0.0f, 0.0f));
  k.m.hold_offset = Vec3(0.0f, 0.0f, 0.08f);
  k.m.hold_euler = Vec3(0.0f, 90.0f, -20.0f);
  k.m.icon_pitch = 60.0f;
  return k.m;
}

ItemModel shotgun() {
  Make k("Shotgun");
  int steel = k.mat({0.2f, 0.2f, 0.22f, 1});
  int wood = k.mat({0.42f, 0.24f, 0.1f, 1});
  k.part("Barrel", tube({{-0.05f, 0.015f, 0.0f}, {0.45f, 0.015f, 0.0f}}, 0.011f), steel);
  k.part("Magazine", tube({{0.0f, -0.01f, 0.0f}, {0.38f, -0.01f, 0.0f}}, 0.01f), steel);
  // Covers y -0.027 to 0.003, so it wraps the magazine tube, which spans -0.02 to 0, and ends just
  // under the barrel's lowest point at 0.004.
  k.part("Pump", box(Vec3(0.14f, 0.03f, 0.035f), 0.01f), wood, Vec3(0.22f, -0.012f, 0.0f));
  // Spans x -0.18 to -0.02, which hides both the barrel's rear end at -0.05 and the front edge of
  // the stock.
  k.part("Receiver", box(Vec3(0.16f, 0.055f, 0.04f), 0.008f), steel, Vec3(-0.1f, 0.005f, 0.0f));
  k.part("Stock", extrude({{-0.18f, 0.03f}, {-0.45f, 0.0f}, {-0.45f, -0.08f}, {-0.2f, -0.03f}, {-0.16f, -0.02f}}, 0.035f), wood);
  k.part("Trigger guard", torus(0.016f, 0.003f), steel, Vec3(-0.11f, -0.03f, 0.0f), Vec3(90.0f, 0.0f, 0.0f));
  k.m.hold_offset = Vec3(0.05f, 0.0f, 0.1f);
  k.m.hold_euler = Vec3(0.0f, -90.0f, 0.0f);
  k.m.icon_yaw = 0.0f, k.m.icon_pitch = 10.0f;
  return k.m;
}

ItemModel security_code() {
  Make k("Security code");
  int paper = k.mat({0.9f, 0.87f, 0.76f, 1}, {0.12f, 0.11f, 0.09f});
  int ink = k.mat({0.08f, 0.08f, 0.2f, 1});
  // A sheet with a curl at one corner, and four digits written on it.
  k.part("Sheet", strip({{-0.1f, 0.0f, -0.07f}, {0.0f, 0.0f, -0.07f}, {0.07f, 0.005f, -0.07f}, {0.1f, 0.02f, -0.07f}},
                        {{-0.1f, 0.0f, 0.07f}, {0.0f, 0.0f, 0.07f}, {0.07f, 0.003f, 0.07f}, {0.1f, 0.012f, 0.07f}}),
         paper);
  // Each digit is two crossbars joined by one upright, and the upright changes sides from one
  // digit to the next. They are marks that look like writing: they come from the loop counter
  // alone and don't depend on a code in the game.
  for (int d = 0; d < 4; ++d) {
    float x = -0.06f + 0.035f * d;
    k.part("Digit", box(Vec3(0.022f, 0.002f, 0.004f), 0.0f), ink, Vec3(x, 0.0015f, 0.02f));
    k.part("Digit", box(Vec3(0.004f, 0.002f, 0.04f), 0.0f), ink, Vec3(x + 0.009f * ((d % 2) ? 1.0f : -1.0f), 0.0015f, 0.0f));
    k.part("Digit", box(Vec3(0.022f, 0.002f, 0.004f), 0.0f), ink, Vec3(x, 0.0015f, -0.02f));
  }
  k.m.hold_offset = Vec3(-0.09f, 0.03f, 0.035f);  // held by its lower right corner
  k.m.hold_euler = Vec3(-60.0f, 0.0f, 0.0f);
  k.m.icon_yaw = 0.0f, k.m.icon_pitch = 70.0f;
  return k.m;
}

ItemModel door_wheel() {
  Make k("Door wheel");
  int red = k.mat({0.65f, 0.1f, 0.07f, 1});
  int steel = k.mat({0.45f, 0.45f, 0.48f, 1});
  k.part("Rim", torus(0.15f, 0.016f), red);
  k.part("Hub", lathe({{0.0f, -0.02f}, {0.03f, -0.02f}, {0.03f, 0.02f}, {0.0f, 0.02f}}), steel);
  for (int i = 0; i < 4; ++i) {
    // The extra eighth of a turn sets the four spokes on the diagonals, at 45, 135, 225 and 315
    // degrees. They end at 0.15, the middle of the rim's tube, so their ends are hidden in it.
    float a = 2.0f * kPi * static_cast<float>(i) / 4.0f + kPi / 4.0f;
    Vec3 d(std::sin(a), 0.0f, std::cos(a));
    k.part("Spoke", tube({d * 0.025f, d * 0.15f}, 0.011f), red);
  }
  k.m.hold_offset = Vec3(-0.04f, 0.02f, 0.1f);
  k.m.hold_euler = Vec3(-70.0f, 0.0f, 0.0f);
  k.m.icon_pitch = 55.0f;
  return k.m;
}

ItemModel handle() {
  Make k("Handle");
  int brass = k.mat({0.75f, 0.62f, 0.3f, 1}, {0.1f, 0.08f, 0.03f});
  k.part("Rose", lathe({{0.0f, -0.012f}, {0.035f, -0.012f}, {0.03f, 0.006f}, {0.0f, 0.008f}}), brass, Vec3(-0.07f, 0.0f, 0.0f),
         Vec3(0.0f, 0.0f, 90.0f));
  k.part("Neck", cap(0.01f, 0.04f), brass, Vec3(-0.055f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 90.0f));
  // Runs from x -0.07, where the rose is centred, to 0.07, so the handle is centred on the origin
  // along its length.
  k.part("Lever", box(Vec3(0.14f, 0.02f, 0.03f), 0.009f), brass, Vec3(0.0f, 0.0f, 0.015f));
  k.m.hold_euler = Vec3(0.0f, 70.0f, 0.0f);
  return k.m;
}

}  // namespace

// The table is a local static: the first call builds every model, and the references returned stay
// good for the rest of the run.
const ItemModel& item_model(int item) {
  // The position in this list is the item index, so the order must match the indices used
  // elsewhere. A new item needs kItemModelCount raised with it; a count higher than the list would
  // leave empty models at the end.
  static const std::array<ItemModel, kItemModelCount> models = {
      crowbar(),  vase(),         gas_can(),     spark_plug(),  padlock_key(), boat_steering(), boat_key(), weapon_key(),
      taser_gun(), security_key(), cutting_key(), shotgun(),     security_code(), door_wheel(),  handle()};
  if (item < 0 || item >= kItemModelCount) item = 0;
  return models[static_cast<size_t>(item)];
}

engine::SpritePtr item_icon(int item, int size) {
  static std::map<std::pair<int, int>, engine::SpritePtr> cache;
  // Done before the lookup, so a bad index shares item 0's picture and adds no entry of its own.
  if (item < 0 || item >= kItemModelCount) item = 0;
  // Makes an empty entry on a miss. The reference stays valid as the map grows, so the sprite can
  // be stored through it below.
  engine::SpritePtr& s = cache[{item, size}];
  if (!s) {
    const ItemModel& m = item_model(item);
    PictureView view;
    view.yaw = m.icon_yaw;
    view.pitch = m.icon_pitch;
    // Leaves 8 percent free on each side, so at size 96 the model's longer extent fills about 81
    // pixels.
    view.margin = 0.08f;
    s = picture_sprite(figure_items(m.figure), size, size, view, "Icon " + m.figure.name);
  }
  return s;
}

// Works like item_icon with a cache of its own, but draws the figure posed by a clip. A character
// out of range gets character 0's portrait.
engine::SpritePtr villain_portrait(int character, int size) {
  static std::map<std::pair<int, int>, engine::SpritePtr> cache;
  if (character < 0 || character >= kVillainFigureCount) character = 0;
  engine::SpritePtr& s = cache[{character, size}];
  if (!s) {
    const Figure& f = villain_figure(character);
    PictureView view;
    view.yaw = 20.0f;
    view.pitch = 4.0f;
    view.margin = 0.04f;
    // The idle pose a moment in, as the house shows it.
    s = picture_sprite(figure_items(f, f.clip("Idle"), 0.4f), size, size, view, "Portrait " + f.name);
  }
  return s;
}

}  // namespace figures
