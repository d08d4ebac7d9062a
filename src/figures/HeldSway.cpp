/*
 * Turns the carrier's ground speed and the parent's turning into one small offset, written each
 * late update on top of base_, the local position start() stored. The last position and facing are
 * kept between frames to get rates from, and amount_ fades between the walking bob and the
 * breathing.
 */
#include "figures/HeldSway.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace figures {

using namespace engine;

void HeldSway::start() {
  base_ = transform().local_position();
  primed_ = false;
}

void HeldSway::late_update() {
  const float dt = Time::dt();
  if (dt <= 0.0f) return;
  Transform* up = transform().parent();
  Transform* who = carrier ? &carrier->transform() : up;
  if (!who || !up) return;
  Vec3 p = who->position();
  Vec3 fwd = up->forward();
  // The first frame is compared with itself, so no speed or turn comes from the starting values.
  if (!primed_) {
    last_pos_ = p;
    last_fwd_ = fwd;
    primed_ = true;
  }
  Vec3 v = (p - last_pos_) / dt;
  float speed = glm::length(Vec3(v.x, 0.0f, v.z));
  last_pos_ = p;
  // Capping the factor at 1 keeps a long frame from overshooting; a dt of 0.05 closes 0.3 of the
  // gap.
  amount_ += (std::clamp(speed / walk_speed, 0.0f, 1.0f) - amount_) * std::min(1.0f, dt * 6.0f);
  phase_ += dt * step_rate * 2.0f * 3.14159265f * std::max(amount_, 0.0f);
  time_ += dt;
  // The turn since the last frame, in the view's own axes: the hand trails behind it.
  Vec3 local_turn = glm::inverse(up->rotation()) * (fwd - last_fwd_) / dt;
  last_fwd_ = fwd;
  Vec3 target(-local_turn.x * lag, -local_turn.y * lag, 0.0f);
  target = glm::clamp(target, Vec3(-0.05f), Vec3(0.05f));
  offset_ += (target - offset_) * std::min(1.0f, dt * 10.0f);
  Vec3 bob(std::sin(phase_) * bob_width * amount_, -std::abs(std::cos(phase_)) * bob_height * amount_,
           0.0f);
  Vec3 breath(0.0f, std::sin(time_ * 1.3f) * idle_breath * (1.0f - amount_), 0.0f);
  transform().set_local_position(base_ + offset_ + bob + breath);
}

}  // namespace figures
