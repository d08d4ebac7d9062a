#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "figures/FigureDesc.h"

namespace scenes {

// A limp body of `height` metres in one colour, as an object template: ten box bodies (torso,
// head, upper and lower arms, thighs and shins) placed standing on the template object's origin,
// facing its +Z, joined by ball joints at the neck, shoulders and hips and by hinges at the
// elbows and knees (which bend only the natural way). The parts are direct children of the
// template object, which has no body of its own; 58 kg in all. Copies fall as soon as they
// are made. Villains and the player use it for their knock-out and capture ragdolls.
engine::Template MakeRagdollTemplate(const std::string& name, float height, engine::Vec4 colour);
// The same limp body at the proportions of `figure` (its hips at the ragdoll's hip joints),
// dressed in the figure's own parts: each part rides the ragdoll part of its bone (torso: hips,
// spine and chest; head: neck and head; forearm: forearm and hand; shin: shin and foot), under a
// child "Look" of that part. The figure must outlive the template.
engine::Template MakeRagdollTemplate(const std::string& name, const figures::Figure& figure);

// Names of the ten parts, children of the ragdoll object in this order.
inline constexpr const char* kRagdollParts[] = {
    "Torso",          "Head",          "Left upper arm", "Left forearm", "Right upper arm",
    "Right forearm", "Left thigh",    "Left shin",      "Right thigh",  "Right shin"};

}  // namespace scenes
