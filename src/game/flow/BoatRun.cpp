/*
 * Moves the boat while BoatRuns is set and reports the finish to GameManager when a "Com" collider
 * enters its trigger. Instance belongs to the latest start(), and on_destroy() releases it only if
 * it is still its own.
 */
#include "game/flow/BoatRun.h"

#include "engine/physics/Collider.h"
#include "game/flow/GameManager.h"

engine::Ref<BoatRun> BoatRun::Instance;

HE_STATICS_RESET({ BoatRun::Instance = {}; });

void BoatRun::start() { Instance = *this; }

void BoatRun::on_destroy() {
  if (Instance.get() == this) Instance = {};
}

void BoatRun::update() {
  if (!BoatRuns) return;
  // Speed 5 over a 0.02 s frame gives a step of 0.1 units.
  transform().translate(transform().forward() * (speed * engine::Time::dt()));
}

void BoatRun::on_trigger_enter(engine::Collider& other) {
  // BoatRuns is not consulted here, so an entry counts with the boat at rest too.
  if (!other.game_object().compare_tag("Com")) return;
  engine::log_info("Boat Hit Com Trigger");
  // Every entry counts: each one starts its own wait for the same panel.
  if (GameManager* manager = GameManager::Instance.get()) {
    manager->levelComplete(kLevelCompleteWait);
  } else {
    engine::log_error("Boat Hit Com Trigger without a GameManager in the scene");
  }
}
