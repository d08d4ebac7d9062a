#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

// The villain's legs, on the villain object beside its NavAgent and Animator. It patrols
// between way points picked at random, idles 6 s at each destination, and drives the "idle",
// "isWalking" and "isrun" parameters from the agent. Alerts from the senses and from noises
// replace the destination; `RunAnim` (set by the run-animation event while this component is
// enabled, or directly by a noise) makes the villain run instead of walk until the next pick.
class OrvellaControl : public engine::Behaviour {
 public:
  // The OrvellaControl that started last; empty before any did.
  static engine::Ref<OrvellaControl> Instance;

  // ---- Scene settings
  std::vector<engine::Ref<engine::GameObject>> wayPoints;  // patrol points [>= 1]

  // ---- State
  engine::Ref<engine::NavAgent> agent;  // of this object, taken at start
  engine::Ref<engine::Animator> anim;   // of this object, taken at start
  int randomIndex = 0;                  // way point picked last
  float stayTime = 0.0f;                // seconds spent at the current destination
  bool RunAnim = false;                 // run rather than walk while moving

  // Run-animation event handler: RunAnim := true.
  void MakeTrue();
  // Loads the first scene of the build list.
  void Restart();
  // Patrol re-pick: speed 1, walking, not stopped, off to a random way point.
  void Shuffle_My_Location();

  void start() override;
  void update() override;
  void on_enable() override;
  void on_disable() override;

  static constexpr float kIdleSeconds = 6.0f;  // time at a destination before the next pick
  static constexpr float kPatrolSpeed = 1.0f;

 private:
  uint64_t runAnimToken_ = 0;  // our entry in OrvellaDetection::OnPlayerTriggerRunAnim; 0: none
};
