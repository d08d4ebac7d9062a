/*
 * Turns a villain's touch into a stun in two stages. The trigger handler hides the remembered
 * villain, drops a ragdoll and only counts the hit; the next update turns the count into separate
 * respawn objects that outlast this projectile. The tag table and the two switches share one
 * character index, so their order has to change together.
 */
#include "game/villain/Injection.h"

#include <string>

#include "engine/physics/Collider.h"
#include "game/villain/InjectionRespawn.h"

const std::array<const char*, Injection::kVillains>& Injection::VillainTags() {
  static const std::array<const char*, kVillains> tags{"Orvella", "ThadREK", "Nun", "Zombi", "Clown"};
  return tags;
}

engine::Ref<engine::GameObject>& Injection::Villain(int index) {
  switch (index) {
    case 0: return CurrentPlayerOrvella;
    case 1: return CurrentPlayerThadREK;
    case 2: return CurrentPlayerNun;
    case 3: return CurrentPlayerZombi;
    default: return CurrentPlayerClown;
  }
}

const engine::Template& Injection::Ragdoll(int index) const {
  switch (index) {
    case 0: return OrvellaRagdoll;
    case 1: return ThadRekRagdoll;
    case 2: return NunRagdoll;
    case 3: return ZombieRagdoll;
    default: return ClownRagdoll;
  }
}

// The flag is set before the search, so the lookup happens once per projectile. A villain not
// found then keeps an empty reference, and a later hit on it stuns nothing.
void Injection::RememberVillains() {
  if (remembered_) return;
  remembered_ = true;
  for (int i = 0; i < kVillains; ++i)
    if (engine::GameObject* v = engine::find_with_tag(VillainTags()[i])) Villain(i) = v;
}

void Injection::start() { RememberVillains(); }

void Injection::on_trigger_enter(engine::Collider& other) {
  // Only a body stuns: the villain's own trigger volumes (its senses reach metres out) are not
  // the villain.
  if (other.is_trigger()) return;
  // A projectile can meet the villain in its first physics step, before its start.
  RememberVillains();
  engine::GameObject& entering = other.game_object();
  for (int i = 0; i < kVillains; ++i) {
    if (!entering.compare_tag(VillainTags()[i])) continue;
    // The remembered object is the one hidden, while the ragdoll below takes its pose from the
    // object that entered.
    engine::GameObject* villain = Villain(i).get();
    if (!villain) return;  // not remembered: no stun
    villain->set_active(false);
    const engine::Template& ragdoll = Ragdoll(i);
    if (ragdoll) {
      engine::GameObject& copy = world().instantiate(ragdoll, entering.transform().position(), entering.transform().rotation());
      copy.set_active(true);
      engine::destroy(copy, orvellaRespawnTime);
    } else {
      engine::log_error(std::string("Injection on '") + name() + "': no ragdoll template for '" + VillainTags()[i] +
                        "'; the villain is hidden without one");
    }
    startReSpwan = true;
    ++pendingRespawns_;
    return;
  }
}

// Flag and count are both cleared before the waits are made. With the flag set but no hit counted,
// one wait still starts.
void Injection::update() {
  if (!startReSpwan) return;
  startReSpwan = false;
  // One independent wait per hit, even for two hits in one physics step.
  const int waits = pendingRespawns_ > 0 ? pendingRespawns_ : 1;
  pendingRespawns_ = 0;
  for (int n = 0; n < waits; ++n) {
    engine::GameObject& holder = world().create("Injection respawn");
    InjectionRespawn& wait = holder.add_component<InjectionRespawn>();
    // All five references are handed over because the wait picks the villain by chosen character,
    // not by which one was hit.
    for (int i = 0; i < kVillains; ++i) wait.villains[i] = Villain(i);
    wait.seconds = orvellaRespawnTime;
  }
}
