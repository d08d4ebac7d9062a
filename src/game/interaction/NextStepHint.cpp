#include "game/interaction/NextStepHint.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "game/avatar/DoorLockController.h"
#include "game/interaction/ItemUseTable.h"

namespace {

using Exit = ItemUseTable::Exit;
using State = NextStepHint::State;

const ItemUseTable::Rule& RuleOf(int target) { return ItemUseTable::Rules()[static_cast<size_t>(target)]; }
const ItemUseTable::ItemWords& WordsOf(int item) { return ItemUseTable::Items()[static_cast<size_t>(item)]; }

std::string Capitalised(std::string_view s) {
  std::string out(s);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// Whether target `t` is a step of this play at all (the main door's extra locks only in mode 0).
bool Counts(const State& s, int t) { return !RuleOf(t).extraLock || s.extraLocks; }

// The steps of way out `e` that are still to do, in table order.
std::vector<int> Remaining(const State& s, Exit e) {
  std::vector<int> out;
  for (int t = 0; t < Detection::kUseTargetCount; ++t)
    if (RuleOf(t).exit == e && Counts(s, t) && !s.done[static_cast<size_t>(t)]) out.push_back(t);
  return out;
}

int StepCount(const State& s, Exit e) {
  int n = 0;
  for (int t = 0; t < Detection::kUseTargetCount; ++t)
    if (RuleOf(t).exit == e && Counts(s, t)) ++n;
  return n;
}

// "The padlock key opens the padlock of the main door" / "Bring the gas can to the boat's fuel tank".
std::string UseLine(int item, int target) {
  const ItemUseTable::Rule& rule = RuleOf(target);
  const std::string_view item_name = WordsOf(item).name;
  if (rule.verb.empty()) return "Bring " + std::string(item_name) + " to " + std::string(rule.name);
  return Capitalised(item_name) + " " + std::string(rule.verb) + " " + std::string(rule.name);
}

// The target to act on for step `t`: `t` itself, or the shut place that keeps its item (followed
// as far as it goes), unless the item is already in hand.
int Frontier(const State& s, int t) {
  for (int depth = 0; depth < Detection::kUseTargetCount; ++depth) {
    const int item = RuleOf(t).item;
    const int behind = WordsOf(item).keptBehind;
    if (s.carried == item || behind < 0 || s.done[static_cast<size_t>(behind)]) return t;
    t = behind;
  }
  return t;
}

// The line that gets step `t` going with its item not in hand; empty when the house holds no way
// to it now (its item is spent and no other lies anywhere).
std::string Towards(const State& s, int t) {
  if (t == Detection::OilBar && s.tankFilling) return "Wait while the boat's fuel tank fills";
  t = Frontier(s, t);
  const int item = RuleOf(t).item;
  if (s.carried == item) return UseLine(item, t);
  const ItemUseTable::ItemWords& words = WordsOf(item);
  if (words.inSafe && !s.safeOpen && !s.inHouse[static_cast<size_t>(item)])
    return s.safeKeyPicked ? "Use the keypad of the study safe" : "Find the key of the study safe";
  if (s.inHouse[static_cast<size_t>(item)]) return "Find " + std::string(words.name);
  return "";
}

}  // namespace

bool NextStepHint::MainDoorOpen(const State& state) { return Remaining(state, Exit::MainDoor).empty(); }

std::string NextStepHint::Line(const State& s) {
  const std::vector<int> door = Remaining(s, Exit::MainDoor);
  const std::vector<int> boat = Remaining(s, Exit::Boat);
  if (door.empty()) return "The main door is open: go out";
  if (boat.empty()) return "The boat is ready: get in";

  // The way out with the larger share of its steps done goes first; the main door on a tie.
  const int door_total = StepCount(s, Exit::MainDoor), boat_total = StepCount(s, Exit::Boat);
  const int door_done = door_total - static_cast<int>(door.size());
  const int boat_done = boat_total - static_cast<int>(boat.size());
  const bool boat_first = boat_done * door_total > door_done * boat_total;
  const std::vector<int>* ways[] = {boat_first ? &boat : &door, boat_first ? &door : &boat};

  if (s.carried >= 0) {
    // The item in hand, where it moves a way out on (or opens the place that keeps what one needs).
    for (const std::vector<int>* way : ways)
      for (int t : *way) {
        const int f = Frontier(s, t);
        if (RuleOf(f).item == s.carried && !s.done[static_cast<size_t>(f)]) return UseLine(s.carried, f);
      }
    // Anything else it still opens.
    for (int t = 0; t < Detection::kUseTargetCount; ++t)
      if (RuleOf(t).item == s.carried && Counts(s, t) && !s.done[static_cast<size_t>(t)]) return UseLine(s.carried, t);
  }
  for (const std::vector<int>* way : ways)
    for (int t : *way)
      if (std::string line = Towards(s, t); !line.empty()) return line;
  return "Search the house for another way out";
}

NextStepHint::State NextStepHint::StateOf(const Detection& d) {
  State s;
  s.carried = d.CarriedItemIndex();
  for (int t = 0; t < Detection::kUseTargetCount; ++t) {
    const ItemUseTable::Rule& rule = RuleOf(t);
    s.done[static_cast<size_t>(t)] = rule.done ? d.*rule.done : d.TargetUsed(t);
  }
  s.tankFilling = d.TargetUsed(Detection::OilBar) && !d.IsBoatOilFilledAttached;
  const engine::World& world = d.world();
  for (int i = 0; i < Detection::kItemCount; ++i)
    s.inHouse[static_cast<size_t>(i)] = !world.find_objects_with_tag(Detection::Items()[static_cast<size_t>(i)].tag).empty();
  s.extraLocks = d.CurrentMode == 0;
  if (const DoorLockController* locks = d.doorController.get();
      locks && static_cast<int>(locks->DoorCon.size()) > ItemUseTable::kSafeLock) {
    const keyController& safe = locks->DoorCon[ItemUseTable::kSafeLock];
    s.safeKeyPicked = safe.keyPick;
    s.safeOpen = safe.lockUnlock;
  }
  return s;
}
