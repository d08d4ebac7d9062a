#pragma once
// Brings a figure on a walking object to life on top of its animator: the walk and run play at
// the rate that makes the planted foot keep pace with the agent's speed (no sliding), the head
// turns to a target while the owner's senses have it, and a laugh shakes head and chest while
// the owner laughs. It changes only bones, never the object or what the game reads.
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "figures/FigureDesc.h"

namespace figures {

class FigureMotion : public engine::Behaviour {
 public:
  const Figure* figure = nullptr;            // the description the figure was built from
  engine::Ref<engine::GameObject> root;      // the figure's root object (its bones below it)
  engine::Ref<engine::Animator> animator;    // plays the figure's clips
  engine::Ref<engine::NavAgent> agent;       // [opt] its speed sets the walk and run rate
  engine::Ref<engine::GameObject> target;    // [opt] what the head turns to
  std::function<bool()> sees_target;         // [opt] true while the senses have the target
  std::function<bool()> laughing;            // [opt] true while the owner laughs
  float look_turn_speed = 4.0f;              // blend of the look per second (1/s)
  float max_yaw = 70.0f, max_pitch = 35.0f;  // degrees the head turns at most

  // The playback rate of `clip` that makes its feet carry the body at `speed` m/s; 1 for clips
  // in place. Kept within 0.25 .. 3 so that a near stop does not freeze the legs mid-stride.
  static float playback_rate(const Clip& clip, float speed);

  float look_weight() const { return look_; }

  void start() override;
  void late_update() override;

 private:
  engine::GameObject* bone(int index);
  std::vector<engine::Ref<engine::GameObject>> bones_;
  float look_ = 0.0f;
  float laugh_time_ = 0.0f;
};

}  // namespace figures
