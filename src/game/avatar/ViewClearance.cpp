#include "game/avatar/ViewClearance.h"

#include <algorithm>

#include "engine/physics/Physics.h"

using namespace engine;

void ViewClearance::start() {
  rest = transform().local_position();
  started = true;
}

bool ViewClearance::Clear(Vec3 p) const {
  const Transform* body = transform().parent();
  for (Collider* c : Physics::overlap_sphere(p, clearance, kAllLayers, false)) {
    if (!c || c->is_trigger()) continue;
    // The body's own colliders (its capsule, what it carries) do not count.
    bool own = false;
    for (const Transform* t = &c->transform(); t && !own; t = t->parent()) own = t == body;
    if (!own) return false;
  }
  return true;
}

void ViewClearance::late_update() {
  Transform* body = transform().parent();
  if (!started || !body) return;
  // The way down: from the rest to the body's origin (the centre of its capsule), along the body.
  const float span = glm::length(rest);
  const int steps = span > 0.0f ? std::max(1, static_cast<int>(span / std::max(step, 0.005f))) : 0;
  float target = 1.0f;
  for (int i = 0; i <= steps; ++i) {
    const float share = steps > 0 ? static_cast<float>(i) / static_cast<float>(steps) : 1.0f;
    if (Clear(body->transform_point(rest * (1.0f - share)))) {
      target = share;
      break;
    }
  }
  // Down at once (never a frame inside), up gently.
  const float dt = world().dt();
  const float rise = span > 0.0f ? riseSpeed * dt / span : 1.0f;
  if (target >= lowered_) {
    lowered_ = target;
  } else {
    const float up = std::max(target, lowered_ - rise);
    lowered_ = Clear(body->transform_point(rest * (1.0f - up))) ? up : target;
  }
  transform().set_local_position(rest * (1.0f - lowered_));
}
