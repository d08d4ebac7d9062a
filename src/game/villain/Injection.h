#pragma once
#include <array>

#include "engine/core/Engine.h"

namespace engine {
class Collider;
}

// On the injection projectile: knocks out the villain it touches. At start it remembers the
// active villain of each tag ("Orvella", "ThadREK", "Nun", "Zombi", "Clown"); a solid collider
// (never a trigger, such as the villain's senses) with one of those tags entering its trigger
// hides that villain, drops the matching ragdoll in its place
// (removed `orvellaRespawnTime` later) and asks for a respawn. The next frame step starts the
// respawn wait, after which the villain of the chosen character (`Preferences::Itemselected`)
// is shown again, wherever it was hidden.
//
// Each wait is held by a small scene object of its own (see InjectionRespawn), not by this
// projectile: the projectile is removed 32 s after the shot, and a longer respawn time must
// still bring the villain back. A scene load ends the waits with the scene.
class Injection : public engine::Behaviour {
 public:
  float orvellaRespawnTime = 5.0f;  // seconds the villain stays away and its ragdoll lasts [>= 0]
  bool startReSpwan = false;        // set by a hit, taken by the next frame step

  // Ragdolls by character (each [opt]: without one the villain is still hidden and comes back).
  engine::Template OrvellaRagdoll, ThadRekRagdoll, NunRagdoll, ZombieRagdoll, ClownRagdoll;
  // The villain of each character, when one was active at start (or at a hit before start).
  engine::Ref<engine::GameObject> CurrentPlayerOrvella, CurrentPlayerThadREK, CurrentPlayerNun,
      CurrentPlayerZombi, CurrentPlayerClown;

  static constexpr int kVillains = 5;
  // Villain tags in character order.
  static const std::array<const char*, kVillains>& VillainTags();
  // The remembered villain of character `index` (0..4).
  engine::Ref<engine::GameObject>& Villain(int index);

  void start() override;
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;

 private:
  void RememberVillains();
  const engine::Template& Ragdoll(int index) const;
  bool remembered_ = false;
  int pendingRespawns_ = 0;  // hits since the last frame step: one wait each
};
