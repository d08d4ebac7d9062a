#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class NavAgent;
}  // namespace engine

// The second villain's senses, on the villain object beside its NavAgent and Animator. Like
// OrvellaDetection, but a catch ends the game at once (GameManager::isGameOver), the sighting
// keeps the agent's speed and raises no run-animation event, the villain attacks from closer
// than 3, and child 1 of the villain object is a warning shown while the player is inside the
// trigger and closer than 4.
class OrvellaDetection2 : public engine::Behaviour {
 public:
  // ---- Scene settings
  engine::Ref<engine::GameObject> player;     // the player; its position and orientation are used
  engine::Ref<engine::GameObject> mainCam;    // the player's camera, off at the capture
  engine::Ref<engine::GameObject> controll;   // the player's controls, off at the attack
  engine::Ref<engine::GameObject> bloodScreen;  // blood overlay, on at the capture
  engine::Ref<engine::GameObject> FPSPlayer;  // the body the villain faces; hidden at the capture
  engine::Template ragdollTemplate;           // [opt] the player's ragdoll, copied at the capture
  engine::ClipRef orvellaLough;               // the sighting laugh
  engine::ClipRef hardLoughing;               // the capture laugh
  engine::Ref<engine::AudioSource> source;    // plays the laughs
  engine::Ref<engine::AudioSource> source2;   // while it plays, the attack leaves `controll` on

  // ---- State
  float distance = 0.0f;     // villain to player, refreshed every frame
  bool playerDeath = false;  // the capture step is scheduled (for the rest of this scene run)
  engine::Ref<engine::NavAgent> agent;  // of this object, taken at start
  engine::Ref<engine::Animator> anim;   // of this object, taken at start

  // Alert entry point: `pos` becomes the agent's destination; its speed is left as it is.
  void OrvellaAlertPosition(engine::Vec3 pos);

  void start() override;
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

  static constexpr float kAttackDistance = 3.0f;   // attacks below this distance
  static constexpr float kWarningDistance = 4.0f;  // warning on below, off above, kept at exactly this
  static constexpr float kCaptureDelay = 1.0f;     // scaled seconds from the first close step
  static constexpr int kWarningChild = 1;          // child of the villain object that warns

 private:
  void SetWarning(bool on);
  void Attack();
  void Capture();
  engine::NavAgent* Agent();

  bool warnedMissingChild_ = false;
};
