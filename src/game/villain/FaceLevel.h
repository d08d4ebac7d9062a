#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// Turns `who` about the vertical axis so that its forward points at `target`. Only the yaw
// changes: neither the villain nor the player body should tip over to look at a pivot that is
// higher or lower than its own.
inline void FaceLevel(engine::Transform& who, engine::Vec3 target) {
  engine::Vec3 from = who.position();
  target.y = from.y;
  if (glm::length(target - from) < 1e-4f) return;
  who.look_at(target);
}
