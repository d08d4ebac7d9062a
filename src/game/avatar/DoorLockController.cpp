/*
 * Places each entry's key at start and records opened locks, all in the shared list DoorCon.
 * Methods that index DoorCon with a given number pass it through HasEntry first, so a bad one ends
 * in an error line; the label methods only compare theirs with child numbers. DropLock works on
 * the lock's body and changes no entry.
 */
#include "game/avatar/DoorLockController.h"
#include "engine/core/StateHash.h"

#include <string>

#include "engine/physics/RigidBody.h"

namespace {
// Seconds a dropped lock stays in the world.
constexpr float kDroppedLockLife = 5.0f;
// The entry of the digital lock.
constexpr int kDigitalLock = 2;
}  // namespace

void DoorLockController::start() {
  for (int i = 0; i < static_cast<int>(DoorCon.size()); ++i)
    ShuffleKeyLocation(DoorCon[i].key.get(), static_cast<int>(DoorCon[i].keyPoints.size()), i);
}

bool DoorLockController::HasEntry(int index, const char* what) const {
  if (index >= 0 && index < static_cast<int>(DoorCon.size())) return true;
  engine::log_error(std::string(what) + ": no lock entry " + std::to_string(index));
  return false;
}

void DoorLockController::ShuffleKeyLocation(engine::GameObject* /*keyObj*/, int keyPointsLength, int index) {
  if (!HasEntry(index, "ShuffleKeyLocation")) return;
  keyController& entry = DoorCon[index];
  // The last place of the list is never chosen: count − 1 choices (one place: that place).
  entry.randomIndex = engine::Random::range(0, keyPointsLength - 1);
  // The range test comes first because the later tests index keyPoints with the drawn number; an
  // empty list fails here whatever was drawn. A failed entry keeps that number, but its key is
  // neither moved nor shown.
  if (entry.randomIndex < 0 || entry.randomIndex >= static_cast<int>(entry.keyPoints.size()) ||
      !entry.keyPoints[entry.randomIndex] || !entry.key) {
    engine::log_error("ShuffleKeyLocation: lock entry " + std::to_string(index) + " has no key or key place");
    return;
  }
  entry.key->transform().set_position(entry.keyPoints[entry.randomIndex]->transform().position());
  entry.key->set_active(true);
}

void DoorLockController::Unlock(int index) {
  if (HasEntry(index, "Unlock")) DoorCon[index].lockUnlock = true;
}

void DoorLockController::DropLock(engine::RigidBody* doorLock) {
  if (!doorLock) return;
  // A kinematic body ignores gravity, so without this the lock would hang in place.
  doorLock->set_is_kinematic(false);
  engine::destroy(doorLock->game_object(), kDroppedLockLife);
}

void DoorLockController::DegitalLockUnlock() {
  if (!HasEntry(kDigitalLock, "DegitalLockUnlock")) return;
  keyController& entry = DoorCon[kDigitalLock];
  // Without the picked key nothing changes and nothing is logged; a missing GreenMeter does not
  // keep the lock from opening.
  if (!entry.keyPick) return;
  if (GreenMeter) GreenMeter->set_active(true);
  entry.lockUnlock = true;
}

void DoorLockController::ShowNameOfKey(int index) {
  engine::GameObject* panel = KeyNamePanel.get();
  if (!panel) return;
  engine::Transform& labels = panel->transform();
  for (int i = 0; i < labels.child_count(); ++i) labels.child(i).game_object().set_active(i == index);
}

// No child has the number -1, so the loop switches every label off.
void DoorLockController::HideNameOfKey() { ShowNameOfKey(-1); }

void DoorLockController::hash_state(engine::StateHasher& h) const {
  for (const keyController& k : DoorCon) {
    h.add(k.randomIndex);
    h.add(k.keyPick);
    h.add(k.lockUnlock);
  }
}
