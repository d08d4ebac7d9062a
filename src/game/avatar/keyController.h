#pragma once
#include <vector>

#include "engine/core/Engine.h"

// One lock entry of the house: a key, the places it may be put at, and the state of its lock.
// A plain record held by DoorLockController::DoorCon.
struct keyController {
  std::vector<engine::Ref<engine::GameObject>> keyPoints;  // candidate places of the key [at least one]
  engine::Ref<engine::GameObject> key;                     // the key of this entry
  engine::Ref<engine::GameObject> doorLock;                // the lock of this entry (scene data)
  int randomIndex = 0;                                     // the place chosen for the key
  bool keyPick = false;                                    // the key has been picked up
  bool Crowbarpick = false;                                // scene data, unused by the logic
  bool lockUnlock = false;                                 // the lock is open
  engine::Ref<engine::GameObject> keyClone;                // scene data, unused by the logic
};
