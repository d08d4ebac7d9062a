/*
 * Holds the fixed data that ties each carried item to the targets it works on, as two tables that
 * refer to each other. A rule names the item its target takes, and an item's words can name the
 * target that must be opened first to reach it. NextStepHint follows these links back and forth,
 * so a change in one table can alter the hints drawn from the other.
 */
#include "game/interaction/ItemUseTable.h"

// Rows are matched to targets by position alone, so a new row must go where its enumerator stands;
// a row too few still compiles and leaves an empty rule at the end. Order also matters to the
// hint, which takes the first unfinished step of a way out. With the extra locks counted the main
// door has six steps, without them four; the boat has four.
const std::array<ItemUseTable::Rule, Detection::kUseTargetCount>& ItemUseTable::Rules() {
  using D = Detection;
  using E = Exit;
  // tag, name, verb, range, item, used up, flag, done, sound, hides the stun-box drop, exit, extra
  static const std::array<Rule, D::kUseTargetCount> rules{{
      {"StunGunBox", "the stun-gun box", "opens", 3.0f, D::CrowBar, false, nullptr, nullptr, true, false, E::None,
       false},
      {"padlock", "the padlock of the boat-shed locker", "opens", 3.0f, D::PadlockKey, true, nullptr, nullptr, true,
       true, E::None, false},
      {"BoatBreaker", "the boat's ignition", "", 3.0f, D::BoatKey, true, &D::IsBoatKeyAttached,
       &D::IsBoatKeyAttached, true, true, E::Boat, false},
      {"BoatSteeringBar", "the boat's steering mount", "", 2.0f, D::BoatSteering, true, &D::IsBoatSteeringAttached,
       &D::IsBoatSteeringAttached, true, true, E::Boat, false},
      {"BoatSparkPlugBar", "the boat's engine", "", 2.0f, D::SparkPlug, true, &D::IsBoatSparkPlugAttached,
       &D::IsBoatSparkPlugAttached, true, true, E::Boat, false},
      // The fuel gauge sets the fuel flag once it is full; the use itself plays no sound.
      {"OilBar", "the boat's fuel tank", "", 2.0f, D::GasCan, true, nullptr, &D::IsBoatOilFilledAttached, false, true,
       E::Boat, false},
      {"ChainLock", "the chain lock of the wooden box", "opens", 3.0f, D::CuttingKey, true, nullptr, nullptr, true,
       true, E::None, false},
      {"securitydoor", "the security door", "opens", 3.0f, D::SecurityKey, true, nullptr, nullptr, true, true,
       E::None, false},
      {"MainDoorPadlock", "the padlock of the main door", "opens", 3.0f, D::PadlockKey, true,
       &D::IsMainDoorPadLockUnlocked, &D::IsMainDoorPadLockUnlocked, true, true, E::MainDoor, false},
      {"MainDoorChainLock", "the chain of the main door", "cuts", 3.0f, D::CuttingKey, true,
       &D::IsMainDoorCahinUnlocked, &D::IsMainDoorCahinUnlocked, true, true, E::MainDoor, true},
      // The crowbar stays in hand.
      {"MainDoorPlanka", "the planks of the main door", "pries off", 3.0f, D::CrowBar, false,
       &D::IsMainDoorPlankaUnlocked, &D::IsMainDoorPlankaUnlocked, true, false, E::MainDoor, false},
      {"DegitalLock", "the code lock of the main door", "opens", 3.0f, D::SecurityCode, true,
       &D::IsMainDoorCodeAttached, &D::IsMainDoorCodeAttached, true, true, E::MainDoor, true},
      {"jalimaindoor", "the grille of the main door", "", 3.0f, D::DoorWheel, true, &D::IsMainDoorJaliUnlocked,
       &D::IsMainDoorJaliUnlocked, true, true, E::MainDoor, false},
      {"MainDoorHandle", "the handle socket of the main door", "", 3.0f, D::Handle, true,
       &D::IsMainDoorHandleAttached, &D::IsMainDoorHandleAttached, true, true, E::MainDoor, false},
  }};
  return rules;
}

const std::array<ItemUseTable::ItemWords, Detection::kItemCount>& ItemUseTable::Items() {
  // Entries left short get -1 and false from the struct's defaults, meaning the item is not shut
  // away. For the grille, the door wheel leads to ChainLock, whose cutting key has no such link,
  // so the hint becomes "Find the cutting key" while one lies in the house.
  static const std::array<ItemWords, Detection::kItemCount> items{{
      {"the crowbar"},
      {"the vase"},
      {"the gas can"},
      {"the spark plug"},
      {"the padlock key"},
      {"the boat steering"},
      {"the boat key", Detection::Padlock},
      {"the weapon key"},
      {"the taser gun", Detection::StunGunBox},
      {"the security key"},
      {"the cutting key"},
      {"the shotgun"},
      {"the security code"},
      {"the door wheel", Detection::ChainLock},
      {"the handle", -1, true},
  }};
  return items;
}
