#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Collider;
}
class Door;

// On the villain object: opens a hinged door that stands in the villain's way and turns it back
// 3 s later. Every frame a ray goes from the villain along its forward axis; a collider tagged
// "Door" hit within 3 whose Door is not turning gets a move, and a close-behind move 3 s (scaled)
// later. Both run on this component, so a villain that is hidden meanwhile (a stun) stops them
// where they are.
class OrvellaDoorController : public engine::Behaviour {
 public:
  // The last ray hit (empty after a miss).
  struct RayHit {
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::GameObject> gameObject;
    engine::Vec3 point{0.0f};
    float distance = 0.0f;
  };
  RayHit hit;

  static constexpr float kRayLength = 6.0f;     // world units
  static constexpr float kOpenDistance = 3.0f;  // inclusive
  static constexpr float kCloseDelay = 3.0f;    // scaled seconds

  void update() override;

 private:
  static engine::Routine CloseBehind(engine::Ref<Door> door);
};
