// The next-step hint: the line it gives over the states of a play (a table of cases from nothing
// found to an open door, and the boat's way), and that the state it reads from the game matches
// what the interaction did: the uses without flags of their own, the items the house still holds,
// and the main door it calls open being the door the interaction opens.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "DetectionScene.h"
#include "game/interaction/NextStepHint.h"

using namespace engine;
using detection_test::BuildDetectionScene;
using detection_test::DetectionScene;
using detection_test::ItemRows;
using testing_support::TestWorld;
using D = Detection;
using State = NextStepHint::State;

namespace {

// A play as it starts: nothing open, nothing in hand, every item lying in the house but the
// handle, which the shut safe keeps.
State Fresh() {
  State s;
  s.inHouse.fill(true);
  s.inHouse[D::Handle] = false;
  return s;
}

struct Change {
  std::initializer_list<int> done;    // targets that need nothing more
  int carried = -1;
  std::initializer_list<int> gone{};  // items of which none lies in the house
  bool mode0 = false;
  bool tankFilling = false;
  bool safeKey = false, safeOpen = false;
};

State With(const Change& c) {
  State s = Fresh();
  for (int t : c.done) s.done[t] = true;
  for (int i : c.gone) s.inHouse[i] = false;
  s.carried = c.carried;
  s.extraLocks = c.mode0;
  s.tankFilling = c.tankFilling;
  s.safeKeyPicked = c.safeKey;
  s.safeOpen = c.safeOpen;
  if (c.safeOpen) s.inHouse[D::Handle] = true;
  return s;
}

}  // namespace

TEST(NextStepHint, NamesTheNextUsefulStepOfThePlay) {
  struct Case {
    const char* what;
    Change state;
    const char* line;
  };
  const Case cases[] = {
      // The main door, step by step (it goes first while no way out is further on).
      {"nothing found", {{}}, "Find the padlock key"},
      {"the padlock key in hand", {{}, D::PadlockKey}, "The padlock key opens the padlock of the main door"},
      {"an item of no use in hand", {{}, D::Vas}, "Find the padlock key"},
      {"padlock open: the next lock", {{D::MainDoorPadlock}}, "Find the crowbar"},
      {"the crowbar in hand", {{D::MainDoorPadlock}, D::CrowBar}, "The crowbar pries off the planks of the main door"},
      {"the wheel is in the chained box", {{D::MainDoorPadlock, D::MainDoorPlanka}}, "Find the cutting key"},
      {"the cutting key opens the box first",
       {{D::MainDoorPadlock, D::MainDoorPlanka}, D::CuttingKey},
       "The cutting key opens the chain lock of the wooden box"},
      {"the box is open", {{D::MainDoorPadlock, D::MainDoorPlanka, D::ChainLock}}, "Find the door wheel"},
      {"the wheel in hand",
       {{D::MainDoorPadlock, D::MainDoorPlanka, D::ChainLock}, D::DoorWheel},
       "Bring the door wheel to the grille of the main door"},
      {"the handle is in the shut safe",
       {{D::MainDoorPadlock, D::MainDoorPlanka, D::JaliMainDoor}},
       "Find the key of the study safe"},
      {"the safe's key taken",
       {{D::MainDoorPadlock, D::MainDoorPlanka, D::JaliMainDoor}, -1, {}, false, false, true},
       "Use the keypad of the study safe"},
      {"the safe open",
       {{D::MainDoorPadlock, D::MainDoorPlanka, D::JaliMainDoor}, -1, {}, false, false, true, true},
       "Find the handle"},
      {"the handle in hand",
       {{D::MainDoorPadlock, D::MainDoorPlanka, D::JaliMainDoor}, D::Handle, {}, false, false, true, true},
       "Bring the handle to the handle socket of the main door"},
      {"all four done", {{D::MainDoorPadlock, D::MainDoorPlanka, D::JaliMainDoor, D::MainDoorHandle}},
       "The main door is open: go out"},
      // Mode 0 adds the chain and the code lock.
      {"mode 0: the chain is left",
       {{D::MainDoorPadlock, D::MainDoorPlanka, D::JaliMainDoor, D::MainDoorHandle}, -1, {}, true},
       "Find the cutting key"},
      {"mode 0: the code is left",
       {{D::MainDoorPadlock, D::MainDoorPlanka, D::JaliMainDoor, D::MainDoorHandle, D::MainDoorChainLock},
        D::SecurityCode, {}, true},
       "The security code opens the code lock of the main door"},
      {"mode 0: all six done",
       {{D::MainDoorPadlock, D::MainDoorPlanka, D::JaliMainDoor, D::MainDoorHandle, D::MainDoorChainLock,
         D::DegitalLock}, -1, {}, true},
       "The main door is open: go out"},
      {"outside mode 0 the main door has no chain to cut",
       {{D::ChainLock}, D::CuttingKey},
       "Find the padlock key"},
      // A spent item: the step waits and the next one is named.
      {"no padlock key left", {{}, -1, {D::PadlockKey}}, "Find the crowbar"},
      // The boat, once it is further on than the main door.
      {"the boat is further on: its key hangs behind the locker's padlock", {{D::BoatSteeringBar}},
       "Find the padlock key"},
      {"the padlock key goes to the locker", {{D::BoatSteeringBar}, D::PadlockKey},
       "The padlock key opens the padlock of the boat-shed locker"},
      {"the locker open", {{D::BoatSteeringBar, D::Padlock}}, "Find the boat key"},
      {"the boat key in hand", {{D::BoatSteeringBar, D::Padlock}, D::BoatKey},
       "Bring the boat key to the boat's ignition"},
      {"the gas can in hand", {{D::BoatSteeringBar}, D::GasCan}, "Bring the gas can to the boat's fuel tank"},
      {"the tank is filling",
       {{D::BoatSteeringBar, D::BoatSparkPlugBar, D::BoatBreaker}, -1, {}, false, true},
       "Wait while the boat's fuel tank fills"},
      {"the main door is further on than the boat", {{D::BoatSteeringBar, D::MainDoorPadlock, D::MainDoorPlanka}},
       "Find the cutting key"},
      // Elsewhere in the house.
      {"the security key in hand", {{}, D::SecurityKey}, "The security key opens the security door"},
      {"the security door open: the key goes on to nothing", {{D::SecurityDoor}, D::SecurityKey},
       "Find the padlock key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NextStepHint::Line(With(c.state)), c.line);
  }
}

TEST(NextStepHint, TheStateOfThePlayIsWhatTheInteractionDid) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  tw.step();
  // The uses that set no flag of their own are known by the interaction's record of them.
  struct Use {
    const char* tag;
    int target, item;
  };
  const Use uses[] = {
      {"StunGunBox", D::StunGunBox, D::CrowBar},
      {"padlock", D::Padlock, D::PadlockKey},
      {"ChainLock", D::ChainLock, D::CuttingKey},
      {"securitydoor", D::SecurityDoor, D::SecurityKey},
  };
  for (const Use& u : uses) {
    SCOPED_TRACE(u.tag);
    s.Box(ItemRows()[u.item].tag, 1.0f);
    tw.step();
    EXPECT_TRUE(NextStepHint::StateOf(*s.det).inHouse[u.item]) << "found by its tag";
    s.det->pickUp = true;
    tw.step();
    ASSERT_EQ(NextStepHint::StateOf(*s.det).carried, u.item);
    EXPECT_FALSE(NextStepHint::StateOf(*s.det).inHouse[u.item]) << "taken out of the house";
    GameObject& target = s.Box(u.tag, 1.0f);
    target.add_component<Animator>().set_enabled(false);
    target.add_component<RigidBody>().set_is_kinematic(true);
    tw.step();
    EXPECT_FALSE(NextStepHint::StateOf(*s.det).done[u.target]) << "aimed at, not used";
    s.det->pickUp = true;
    tw.step();
    EXPECT_TRUE(s.det->TargetUsed(u.target));
    EXPECT_TRUE(NextStepHint::StateOf(*s.det).done[u.target]);
    if (s.det->IsCarried(u.item)) s.det->dropObject = true;
    DetectionScene::Away(target);
    tw.step(2);
  }
  // The tank counts as done only once the gauge is full; until then it is filling.
  s.det->IsBoatSteeringAttached = true;
  s.Box(ItemRows()[D::GasCan].tag, 1.0f);
  tw.step();
  s.det->pickUp = true;
  tw.step();
  GameObject& tank = s.Box("OilBar", 1.0f);
  tw.step();
  s.det->pickUp = true;
  tw.step();
  State st = NextStepHint::StateOf(*s.det);
  EXPECT_TRUE(st.tankFilling);
  EXPECT_FALSE(st.done[D::OilBar]);
  EXPECT_EQ(NextStepHint::Line(st), "Wait while the boat's fuel tank fills");
  DetectionScene::Away(tank);
  s.det->BoatOilFilled();
  st = NextStepHint::StateOf(*s.det);
  EXPECT_FALSE(st.tankFilling);
  EXPECT_TRUE(st.done[D::OilBar]);
}

// The hint calls the main door open exactly when the interaction opens it, in mode 0 (six steps)
// and in the other modes (four), with the steps done one after another.
TEST(NextStepHint, CallsTheMainDoorOpenWhenTheInteractionOpensIt) {
  using Flag = bool D::*;
  const Flag order[] = {&D::IsMainDoorCodeAttached, &D::IsMainDoorPadLockUnlocked, &D::IsMainDoorCahinUnlocked,
                        &D::IsMainDoorPlankaUnlocked, &D::IsMainDoorJaliUnlocked, &D::IsMainDoorHandleAttached};
  for (int mode : {0, 1, 3}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    TestWorld tw;
    DetectionScene s = BuildDetectionScene(tw.world());
    tw.step();
    s.det->CurrentMode = mode;
    for (Flag f : order) {
      s.det.get()->*f = true;
      tw.step();
      const State st = NextStepHint::StateOf(*s.det);
      EXPECT_EQ(NextStepHint::MainDoorOpen(st), s.active(s.mainDoorUnlocked));
      EXPECT_EQ(NextStepHint::Line(st) == "The main door is open: go out", s.active(s.mainDoorUnlocked));
    }
    EXPECT_TRUE(s.active(s.mainDoorUnlocked));
  }
}
