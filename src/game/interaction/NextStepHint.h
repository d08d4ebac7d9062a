#pragma once
// One next useful step towards a way out, as a line for the player: "The padlock key opens the
// padlock of the main door", "Find the crowbar", "Bring the gas can to the boat's fuel tank".
//
// The step is a pure function of a small state (what is open, what is in hand, what the house
// still holds), read from the live game by StateOf. It works towards the way out that is nearer
// done (the larger share of its steps done; the main door on a tie), reads which item each target
// takes from ItemUseTable, and goes through the place an item is kept in when that place is
// still shut (the boat key behind the locker's padlock, the door wheel in the chained box, the
// handle in the study safe).
#include <array>
#include <string>

#include "game/interaction/Detection.h"

class NextStepHint {
 public:
  struct State {
    int carried = -1;                                     // Detection::Item in hand, or -1
    std::array<bool, Detection::kUseTargetCount> done{};  // by UseTarget: needs nothing more
    std::array<bool, Detection::kItemCount> inHouse{};    // by Item: one lies in the house, out of hand
    bool extraLocks = false;     // mode 0: the main door's chain and code lock count
    bool tankFilling = false;    // the gas can is in the boat and the fuel gauge is not full yet
    bool safeKeyPicked = false;  // the key of the study safe has been taken
    bool safeOpen = false;       // the safe's keypad has opened it
  };

  // The line for `state`. Never empty.
  static std::string Line(const State& state);
  // The state of the play that `d` belongs to: its flags and uses, the item in hand, its mode,
  // the safe's lock entry, and the items that the house's tag index still finds.
  static State StateOf(const Detection& d);
  // Whether every step of the main door counted in `state` is done (it then stands open).
  static bool MainDoorOpen(const State& state);
};
