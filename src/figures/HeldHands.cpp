#include "figures/HeldHands.h"

#include <cmath>

#include "figures/FigureBuilder.h"
#include "figures/ShapeMakers.h"

namespace figures {

using namespace engine;

namespace {

using shapes::capsule, shapes::ellipsoid, shapes::tube;
Shape rounded_box(Vec3 size, float bevel) { return shapes::box(size, bevel); }

// A finger curled round the grip axis (Y through the origin) at height `y`: from its knuckle on
// the back of the hand, round the front of the grip, its tip back along the far side.
std::vector<Vec3> curled(float y, float r, float reach_degrees) {
  std::vector<Vec3> path{Vec3(0.05f, y, 0.02f)};
  for (int i = 0; i <= 6; ++i) {
    float a = glm::radians(10.0f + reach_degrees * static_cast<float>(i) / 6.0f);
    path.push_back(Vec3(std::cos(a) * r, y - 0.004f * static_cast<float>(i), std::sin(a) * r));
  }
  return path;
}

}  // namespace

const Figure& held_hand_figure() {
  static const Figure f = [] {
    Figure h;
    h.name = "Hand";
    h.height = 0.1f;
    // The forearm runs from the wrist back towards the view, down and to the right.
    const Vec3 wrist(0.075f, -0.045f, -0.045f);
    const Vec3 along = glm::normalize(Vec3(0.35f, -0.55f, -0.75f));
    h.bones.push_back({"Forearm", -1, wrist});
    h.bones.push_back({"Hand", 0, -wrist});
    h.materials = {{{0.62f, 0.46f, 0.37f, 1.0f}, Vec3(0.0f)},   // skin
                   {{0.13f, 0.14f, 0.17f, 1.0f}, Vec3(0.0f)},   // sleeve
                   {{0.09f, 0.1f, 0.12f, 1.0f}, Vec3(0.0f)},    // cuff
                   {{0.55f, 0.4f, 0.33f, 1.0f}, Vec3(0.0f)}};   // knuckles, a shade darker
    const int skin = 0, sleeve = 1, cuff = 2, knuckle = 3;
    // The sleeve: a capsule from just behind the wrist to well out of view, turned along the arm.
    const Vec3 euler = euler_from_quat(glm::rotation(Vec3(0.0f, 1.0f, 0.0f), along));
    h.parts.push_back({"Wrist", 0, capsule(0.027f, 0.09f), skin, along * 0.03f, euler});
    h.parts.push_back({"Cuff", 0, capsule(0.045f, 0.1f), cuff, along * 0.1f, euler});
    h.parts.push_back({"Sleeve", 0, capsule(0.05f, 0.5f), sleeve, along * 0.38f, euler});
    // The palm beside the grip, its inside towards it, the back of the hand outwards (+X).
    h.parts.push_back({"Palm", 1, rounded_box(Vec3(0.032f, 0.085f, 0.075f), 0.014f), skin, Vec3(0.05f, -0.015f, -0.005f),
                       Vec3(0.0f, -12.0f, 8.0f)});
    // Four fingers round the grip, the lower ones a little shorter, and their knuckles.
    const float ys[] = {0.018f, -0.004f, -0.026f, -0.046f};
    const float rs[] = {0.03f, 0.031f, 0.03f, 0.028f};
    const float reach[] = {190.0f, 200.0f, 190.0f, 170.0f};
    for (int i = 0; i < 4; ++i) {
      h.parts.push_back({"Finger", 1, tube(curled(ys[i], rs[i], reach[i]), i == 3 ? 0.0085f : 0.0098f), skin, Vec3(0.0f), Vec3(0.0f)});
      h.parts.push_back({"Knuckle", 1, ellipsoid(Vec3(0.011f, 0.011f, 0.012f)), knuckle, Vec3(0.05f, ys[i], 0.02f), Vec3(0.0f)});
      h.parts.push_back({"Fingertip", 1, ellipsoid(Vec3(0.0095f)), skin,
                         Vec3(std::cos(glm::radians(10.0f + reach[i])) * rs[i], ys[i] - 0.024f,
                              std::sin(glm::radians(10.0f + reach[i])) * rs[i]),
                         Vec3(0.0f)});
    }
    // The thumb from the heel of the hand round the back of the grip, over the fingers.
    std::vector<Vec3> thumb{Vec3(0.055f, -0.03f, -0.035f), Vec3(0.04f, 0.005f, -0.04f)};
    for (int i = 0; i <= 4; ++i) {
      float a = glm::radians(-60.0f - 70.0f * static_cast<float>(i) / 4.0f);
      thumb.push_back(Vec3(std::cos(a) * 0.034f, 0.03f + 0.002f * static_cast<float>(i), std::sin(a) * 0.034f));
    }
    h.parts.push_back({"Thumb", 1, tube(thumb, 0.011f), skin, Vec3(0.0f), Vec3(0.0f)});
    h.parts.push_back({"Thumb tip", 1, ellipsoid(Vec3(0.011f)), skin, thumb.back(), Vec3(0.0f)});
    return h;
  }();
  return f;
}

void HeldHands::awake() {
  if (hand) return;
  GameObject& h = build_figure(world(), game_object(), held_hand_figure(), "Held hand");
  h.set_active(false);
  hand = h;
}

bool HeldHands::AnythingHeld() const {
  const Transform& t = transform();
  for (int i = 0; i < t.child_count(); ++i) {
    const GameObject& c = t.child(i).game_object();
    if (&c != hand.get() && c.active_self()) return true;
  }
  return false;
}

void HeldHands::late_update() {
  GameObject* h = hand.get();
  if (!h) return;
  const bool held = AnythingHeld();
  if (h->active_self() != held) h->set_active(held);
}

}  // namespace figures
