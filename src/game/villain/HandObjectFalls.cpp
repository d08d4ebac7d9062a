/*
 * Turns the first floor contact into a sound and two alerts. Start and the trigger handler both go
 * through FindVillains, whichever runs first, and landed_ then lets a single contact through to
 * the sound, the collider removal and the alerts. A missing audio source or box is logged and does
 * not hold back the alerts.
 */
#include "game/villain/HandObjectFalls.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/villain/OrvellaControl.h"
#include "game/villain/OrvellaDetection.h"

void HandObjectFalls::FindVillains() {
  if (found_) return;
  // Set before the lookups, so a name that finds nothing is not searched for again.
  found_ = true;
  Orvella = engine::find("Orvella");
  ThadREK = engine::find("Thadrek");
}

void HandObjectFalls::start() { FindVillains(); }

void HandObjectFalls::on_trigger_enter(engine::Collider& other) {
  // A dropped object can land in its first physics step, before its start.
  FindVillains();
  if (landed_ || !other.game_object().compare_tag("Floor")) return;
  // Without a box to remove, this keeps the landing to one report all the same.
  landed_ = true;
  if (auto* source = get_component<engine::AudioSource>()) {
    if (FallSound) source->play_one_shot(FallSound);
  } else {
    engine::log_error("HandObjectFalls on '" + name() + "': no audio source; it lands without a sound");
  }
  if (auto* box = get_component<engine::BoxCollider>()) {
    engine::destroy(*box);
  } else {
    engine::log_error("HandObjectFalls on '" + name() + "': no box collider");
  }
  Alert(Orvella.get());
  Alert(ThadREK.get());
}

void HandObjectFalls::Alert(engine::GameObject* villain) {
  if (!villain) return;
  if (!villain->active_in_hierarchy()) {
    engine::log_info("HandObjectFalls: '" + villain->name() + "' is not active; no alert");
    return;
  }
  auto* senses = villain->get_component<OrvellaDetection>();
  auto* legs = villain->get_component<OrvellaControl>();
  if (!senses || !legs) {
    engine::log_error("HandObjectFalls: '" + villain->name() + "' has no OrvellaDetection or OrvellaControl; no alert");
    return;
  }
  senses->OrvellaAlertPosition(transform().position(), kAlertSpeed);
  // Set on this villain alone; raising the run-animation event instead would make every subscribed
  // villain run.
  legs->RunAnim = true;
}
