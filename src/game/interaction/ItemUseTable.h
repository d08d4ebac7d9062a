#pragma once
// Which carried item opens or completes which target, and the words the game uses for both.
// The one table of item uses: the player's interaction acts on it (range, item, flag) and the
// next-step hint reads it (names, the way out each target belongs to). What a use does to the
// house is the interaction's own (Detection.cpp).
#include <array>
#include <string_view>

#include "game/interaction/Detection.h"

class ItemUseTable {
 public:
  // The way out a target is a step of; None for a target that only opens a place holding an item.
  enum class Exit { None, MainDoor, Boat };

  // One item-use target, indexed by Detection::UseTarget. Its prompt pair is 2k, 2k+1 for target k.
  struct Rule {
    std::string_view tag;   // tag of the target's object in the house
    std::string_view name;  // as a line names it: "the padlock of the main door"
    std::string_view verb;  // what the item does to it: "opens"; empty: the item is brought to it
    float range;            // world units from the ray's origin, inclusive
    int item;               // the Detection::Item it takes
    bool usedUp;            // the item leaves the hand for good
    bool Detection::*flag;  // [opt] set by the use
    // [opt] set once the target needs nothing more: the use's flag, or a later one (the boat's
    // tank is done when the fuel gauge is full); without one the target is done once used.
    bool Detection::*done;
    bool sound;             // GenericOpen plays
    bool hidesStunBoxDrop;  // StunBoxdropButton is hidden
    Exit exit;
    bool extraLock;  // counts for the main door only in mode 0 (its extra locks)
  };

  // The words for one carried item, indexed by Detection::Item.
  struct ItemWords {
    std::string_view name;  // "the padlock key"
    // [opt] The target that opens the place the house keeps it in (the boat key hangs in the
    // locker behind its padlock), or -1.
    int keptBehind = -1;
    bool inSafe = false;  // kept in the study safe, which the key of lock entry 2 opens
  };

  static const std::array<Rule, Detection::kUseTargetCount>& Rules();
  static const std::array<ItemWords, Detection::kItemCount>& Items();
  // The lock entry of the study safe's keypad (DoorLockController::DoorCon).
  static constexpr int kSafeLock = 2;
};
