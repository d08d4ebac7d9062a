#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "game/avatar/keyController.h"

namespace engine {
class RigidBody;
}

// The house's key-and-lock sets. When it starts it puts the key of every entry at one of that
// entry's places, chosen at random. The player's interaction records picked keys and opened
// locks in the entries, lets opened locks fall, and opens the digital lock here.
//
// Each lock object of the scene is named with its entry index in decimal ("0", "1", ...).
class DoorLockController : public engine::Behaviour {
 public:
  // The lock entries; entry 2 belongs to the digital lock.
  std::vector<keyController> DoorCon;
  // Shown when the digital lock opens.
  engine::Ref<engine::GameObject> GreenMeter;
  // [opt] The key-name panel: child i is the label naming the key of lock i ("Key of the cellar
  // door"). The player's interaction shows a label while that key is in reach, one at a time.
  engine::Ref<engine::GameObject> KeyNamePanel;

  void start() override;
  void hash_state(engine::StateHasher& h) const override;

  // Puts the key of entry `index` at a random one of its first keyPointsLength − 1 places (the
  // only place when there is one) and shows it. `keyObj` is not used: the entry's own key moves.
  void ShuffleKeyLocation(engine::GameObject* keyObj, int keyPointsLength, int index);
  // Marks the lock of entry `index` open.
  void Unlock(int index);
  // Lets a lock fall under physics and removes its object 5 s later. Null does nothing.
  void DropLock(engine::RigidBody* doorLock);
  // Opens the digital lock (entry 2) once its key has been picked: shows GreenMeter.
  void DegitalLockUnlock();

  // Shows the label of the key of lock `index` and hides every other key label. An index with
  // no label hides them all.
  void ShowNameOfKey(int index);
  // Hides every key label.
  void HideNameOfKey();

 private:
  bool HasEntry(int index, const char* what) const;
};
