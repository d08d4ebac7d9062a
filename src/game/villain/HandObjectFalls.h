#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Collider;
}  // namespace engine

// On an object the player can drop: the first time its trigger meets something tagged "Floor"
// it plays `FallSound` on its own audio source, removes its own box collider (so the landing is
// reported once) and sends the villains named "Orvella" and "Thadrek" running to it at speed 3.
// Villains absent at start, inactive, or without OrvellaDetection and OrvellaControl are skipped.
class HandObjectFalls : public engine::Behaviour {
 public:
  engine::ClipRef FallSound;
  engine::Ref<engine::GameObject> Orvella;  // found by name at start [opt]
  engine::Ref<engine::GameObject> ThadREK;  // found by name ("Thadrek") at start [opt]

  static constexpr float kAlertSpeed = 3.0f;

  void start() override;
  void on_trigger_enter(engine::Collider& other) override;

 private:
  void FindVillains();
  void Alert(engine::GameObject* villain);
  bool found_ = false;
  bool landed_ = false;
};
