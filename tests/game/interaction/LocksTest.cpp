/*
 * Drives Detection, the player's aim-and-interact component, against locks, doors, drawers, chests
 * and keys in a simulated world. A test builds a fresh scene, puts tagged boxes on the aim line at
 * chosen distances, raises the pickUp request or holds E, steps the world and reads back prompts,
 * flags, sounds and components. The request is a plain flag on Detection that stays raised until
 * something consumes it, whereas E goes through the Input service. Most tests are tables whose
 * cases run in their own world, so a case cannot inherit scene state from the one before. What is
 * aimed at changes only on a later step, so moving a box needs a step before its result is
 * checked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DetectionScene.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSettings.h"
#include "game/avatar/Door.h"
#include "state/Preferences.h"

using namespace engine;
using detection_test::BuildDetectionScene;
using detection_test::DetectionScene;
using detection_test::ItemRows;
using testing_support::TestWorld;

namespace {

// Reads the child's own active flag by position in the panel, so the order of the panel's children
// is part of what the table of use targets checks.
bool Prompt(DetectionScene& s, int child) {
  return s.requiredPanel->transform().child(child).game_object().active_self();
}

// Picks item `item` up from a box at 1.0 on the aim line.
void PickUp(TestWorld& tw, DetectionScene& s, int item) {
  // The box carries the tag of the item's row, so the step takes it as that item. A failed ASSERT
  // in a helper leaves only the helper: the calling test goes on, and its later checks may fail as
  // a consequence.
  s.Box(ItemRows()[item].tag, 1.0f);
  s.det->pickUp = true;
  tw.step();
  ASSERT_TRUE(s.det->IsCarried(item));
}

// A lock or machine part: a box with a disabled animator, a kinematic body, an empty mount
// (child 1, shown) and a slot for the attached part (child 0, hidden).
GameObject& Target(DetectionScene& s, const std::string& tag, float distance) {
  // The parts start in the state a use is meant to change: animator off, body kinematic, attached
  // part hidden. The two creates must stay in this order, because ChildShown finds the part and
  // the mount by child index.
  GameObject& box = s.Box(tag, distance);
  box.add_component<Animator>().set_enabled(false);
  box.add_component<RigidBody>().set_is_kinematic(true);
  s.world->create("Part", &box).set_active(false);
  s.world->create("Mount", &box);
  return box;
}

// An empty reference counts as not released. An object that is given must have a RigidBody, since
// the component is used without a check.
bool Released(const Ref<GameObject>& o) { return o && !o->get_component<RigidBody>()->is_kinematic(); }
bool ChildShown(const Ref<GameObject>& o, int i) { return o->transform().child(i).game_object().active_self(); }

// Notes whether `player` was active when its object became active.
struct PlayerSeenOnEnable : Behaviour {
  Ref<GameObject> player;
  // Three outcomes stay apart: -1 for never enabled, 0 for enabled with the player inactive or
  // unset, 1 for enabled with the player still active.
  int seen = -1;  // -1: never enabled
  void on_enable() override { seen = player && player->active_self() ? 1 : 0; }
};

void HoldE(TestWorld& tw, bool held) {
  if (held)
    tw->service<Input>().hold_key(Key::E);
  else
    tw->service<Input>().release_key(Key::E);
}

}  // namespace

// Walks every use target through the same sequence: wrong item, just out of range, in range
// without the item, in range with it, use, and finally removal. The state before the use is
// checked as well as the state after it, so an effect that was already present cannot pass for a
// result.
TEST(LocksItemUse, EveryTargetTakesItsItemWithItsPromptsFlagAndEffects) {
  // What becomes of the target after a use: it stays whole, loses just its box collider, or is
  // destroyed as an object.
  enum Removal { Keeps, Collider, Object };
  using D = Detection;
  using Check = std::function<bool(DetectionScene&, const Ref<GameObject>&)>;
  struct Case {
    const char* tag;
    // The greatest distance that still works, itself included. A range of 3.0 is tried at 3.05,
    // where nothing may show, and then at exactly 3.0.
    float range;
    int prompt;  // the need prompt; the use prompt follows it
    int item;
    bool usedUp;
    // Pointer to the Detection member that records the use, or nullptr for a target that sets
    // none; d.*c.flag reads it on the current scene.
    bool D::*flag;
    bool sound;
    bool hides;  // StunBoxdropButton
    Removal removal;
    // Seconds from the use to the removal; 0 means gone by the end of the step that handled the
    // use. It has no meaning for Keeps.
    float delay;
    Check effect;  // [opt] false before the use, true after it
  };
  auto animated = [](DetectionScene&, const Ref<GameObject>& t) { return DetectionScene::animatorOn(t); };
  auto released = [](DetectionScene&, const Ref<GameObject>& t) { return Released(t); };
  // Both halves matter: the part must appear and the empty mount must disappear. Target builds the
  // opposite state, so this is false before the use.
  auto partAttached = [](DetectionScene&, const Ref<GameObject>& t) {
    return ChildShown(t, 0) && !ChildShown(t, 1);
  };
  // Prompts come in pairs, need then use, so the row at index i starts at 2 * i: the padlock at
  // index 1 has 2 and 3, the last row at index 13 has 26 and 27. The two crowbar rows are the ones
  // that keep their item and leave the stun box button shown.
  const Case cases[] = {
      {"StunGunBox", 3.0f, 0, D::CrowBar, false, nullptr, true, false, Collider, 0.0f, animated},
      {"padlock", 3.0f, 2, D::PadlockKey, true, nullptr, true, true, Collider, 5.0f,
       [](DetectionScene& s, const Ref<GameObject>& t) {
         return Released(t) && DetectionScene::animatorOn(s.lockerDoor);
       }},
      {"BoatBreaker", 3.0f, 4, D::BoatKey, true, &D::IsBoatKeyAttached, true, true, Keeps, 0.0f,
       [](DetectionScene& s, const Ref<GameObject>& t) {
         return DetectionScene::animatorOn(t) && s.boatGate->get_component<AudioSource>()->enabled();
       }},
      {"BoatSteeringBar", 2.0f, 6, D::BoatSteering, true, &D::IsBoatSteeringAttached, true, true, Collider, 0.0f,
       partAttached},
      {"BoatSparkPlugBar", 2.0f, 8, D::SparkPlug, true, &D::IsBoatSparkPlugAttached, true, true, Collider, 0.0f,
       partAttached},
      {"OilBar", 2.0f, 10, D::GasCan, true, nullptr, false, true, Collider, 0.0f,
       [](DetectionScene& s, const Ref<GameObject>&) {
         return s.active(s.oilPanel) && !s.active(s.gpButtons) && !s.active(s.stick);
       }},
      {"ChainLock", 3.0f, 12, D::CuttingKey, true, nullptr, true, true, Keeps, 0.0f,
       [](DetectionScene& s, const Ref<GameObject>& t) {
         return Released(t) && DetectionScene::animatorOn(s.woodenboxPivot);
       }},
      {"securitydoor", 3.0f, 14, D::SecurityKey, true, nullptr, true, true, Keeps, 0.0f, animated},
      {"MainDoorPadlock", 3.0f, 16, D::PadlockKey, true, &D::IsMainDoorPadLockUnlocked, true, true, Collider, 3.0f,
       released},
      {"MainDoorChainLock", 3.0f, 18, D::CuttingKey, true, &D::IsMainDoorCahinUnlocked, true, true, Collider, 3.0f,
       released},
      {"MainDoorPlanka", 3.0f, 20, D::CrowBar, false, &D::IsMainDoorPlankaUnlocked, true, false, Collider, 3.0f,
       released},
      {"DegitalLock", 3.0f, 22, D::SecurityCode, true, &D::IsMainDoorCodeAttached, true, true, Object, 0.0f, nullptr},
      {"jalimaindoor", 3.0f, 24, D::DoorWheel, true, &D::IsMainDoorJaliUnlocked, true, true, Object, 0.1f,
       [](DetectionScene& s, const Ref<GameObject>&) { return s.active(s.doorWheel) && !s.active(s.jaliLock); }},
      {"MainDoorHandle", 3.0f, 26, D::Handle, true, &D::IsMainDoorHandleAttached, true, true, Object, 0.1f,
       [](DetectionScene& s, const Ref<GameObject>&) { return s.active(s.attachedHandle); }},
  };
  // Ties the table to Detection's own count, so a target added there without a row here stops the
  // test before the loop.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(D::kUseTargetCount));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    TestWorld tw;
    DetectionScene s = BuildDetectionScene(tw.world());
    D& d = *s.det;
    const int need = c.prompt, use = c.prompt + 1;
    // Another item in hand does not count.
    PickUp(tw, s, D::Vas);
    GameObject& wall = s.Box("Wall", 3.0f);  // clears the pick-up prompts
    tw.step();
    DetectionScene::Away(wall);

    // Just out of range: nothing shown.
    Ref<GameObject> target = Target(s, c.tag, c.range + 0.05f);
    // Held separately from the object, because a target can lose its collider and live on. The
    // reference turns false once the component is destroyed.
    Ref<BoxCollider> collider = target->get_component<BoxCollider>();
    // Raised before the target is in range and not lowered until the need prompt has been checked,
    // which shows that neither being too far away nor lacking the item uses up the request.
    d.pickUp = true;
    tw.step();
    EXPECT_EQ(s.requiredShown(), 0);
    EXPECT_FALSE(d.aimAlert);

    // At its range without the item: the need prompt, a green crosshair, no use button; the
    // request waits.
    DetectionScene::Aim(*target, c.range);
    tw.step();
    EXPECT_TRUE(Prompt(s, need));
    EXPECT_EQ(s.requiredShown(), 1);
    EXPECT_TRUE(d.aimAlert);
    EXPECT_FALSE(s.active(s.pickUpButton));
    EXPECT_TRUE(d.pickUp);
    d.pickUp = false;

    // With the item: the use prompt and the pick-up button as the use button.
    DetectionScene::Away(*target);
    PickUp(tw, s, c.item);
    DetectionScene::Aim(*target, c.range);
    tw.step();
    EXPECT_FALSE(Prompt(s, need));
    EXPECT_TRUE(Prompt(s, use));
    EXPECT_TRUE(s.active(s.pickUpButton));
    // The flag must still be down with the item in hand and the use prompt showing; carrying the
    // item is not yet using it.
    if (c.flag) {
      EXPECT_FALSE(d.*c.flag);
    }
    if (c.effect) {
      EXPECT_FALSE(c.effect(s, target));
    }
    // The button has to be visible here, or finding it hidden after the use would prove nothing.
    ASSERT_TRUE(s.active(s.stunBoxDrop));

    // Use.
    s.speaker->stop();
    d.pickUp = true;
    tw.step();
    EXPECT_FALSE(d.pickUp);
    EXPECT_EQ(d.IsCarried(c.item), !c.usedUp);
    EXPECT_EQ(s.active(s.inHand[c.item]), !c.usedUp);
    EXPECT_EQ(s.active(s.dropButton), !c.usedUp) << "nothing carried, nothing to drop";
    if (c.flag) {
      EXPECT_TRUE(d.*c.flag);
    }
    EXPECT_FALSE(Prompt(s, use));
    // The speaker was stopped just before the use, so a voice left over from picking the item up
    // is not counted.
    EXPECT_EQ(s.speaker->voice_count(), c.sound ? 1 : 0);
    EXPECT_EQ(s.active(s.stunBoxDrop), !c.hides);
    if (c.effect) {
      EXPECT_TRUE(c.effect(s, target));
    }

    // Removal, at once or after its delay.
    auto present = [&] { return c.removal == Object ? static_cast<bool>(target) : static_cast<bool>(collider); };
    // A kept collider goes on catching the ray, so the following step finds the same target. With
    // its item used up, that brings back the need prompt instead of the use prompt.
    if (c.removal == Keeps) {
      EXPECT_TRUE(collider);
      // Still targetable, and the item is gone: the need prompt again.
      tw.step();
      EXPECT_EQ(d.hit.gameObject.get(), target.get());
      EXPECT_TRUE(Prompt(s, need));
    } else if (c.delay == 0.0f) {
      EXPECT_FALSE(present());
      if (c.removal == Collider) {
        EXPECT_TRUE(target) << "only the collider goes";
      }
    } else {
      // Brackets the delay from both sides. For the padlock's 5.0 the target is checked at about
      // 4.95 s, still there, and at about 5.05 s, gone.
      tw.advance(c.delay - 0.05f);
      EXPECT_TRUE(present());
      tw.advance(0.1f);
      EXPECT_FALSE(present());
      if (c.removal == Collider) {
        EXPECT_TRUE(target) << "only the collider goes";
      }
    }
  }
}

// One crowbar serves two targets in a row without being picked up again, so the first use must
// leave the carried state, the hand view and the drop button as they were.
TEST(LocksItemUse, CrowbarOpensThePlanksStaysInHandAndOpensTheStunGunBox) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  PickUp(tw, s, Detection::CrowBar);
  Ref<GameObject> planks = Target(s, "MainDoorPlanka", 2.0f);
  s.det->pickUp = true;
  tw.step();
  EXPECT_TRUE(s.det->IsMainDoorPlankaUnlocked);
  EXPECT_TRUE(s.det->Havecrowbar);
  EXPECT_TRUE(s.active(s.dropButton));

  // The planks keep their collider for 3 s after the use. Left on the aim line at the same
  // distance as the next box, they could still catch the ray.
  DetectionScene::Away(*planks);
  Ref<GameObject> box = Target(s, "StunGunBox", 2.0f);
  s.det->pickUp = true;
  tw.step();
  EXPECT_TRUE(DetectionScene::animatorOn(box));
  EXPECT_TRUE(s.det->Havecrowbar);
  EXPECT_TRUE(s.active(s.inHand[Detection::CrowBar]));
  EXPECT_TRUE(s.active(s.dropButton));
}

// Mode 0 needs all six parts, while modes 1, 3 and 4 open with the four in kFour. The rows with a
// part removed show that the four are really required.
TEST(LocksEscape, MainDoorOpensWithTheLocksItsModeNeeds) {
  // Powers of two, so a set of parts fits in one int. kFour is 1 + 2 + 4 + 8 = 15, and adding Code
  // gives 31, which is the number the trace prints.
  enum Part { Padlock = 1, Planks = 2, Handle = 4, Grille = 8, Code = 16, Chain = 32 };
  constexpr int kFour = Padlock | Planks | Handle | Grille;
  struct Case {
    int mode;
    int parts;
    bool opens;
  };
  // The last row holds five parts, two of them extra, but not the grille: parts that a mode does
  // not need cannot stand in for one that it does.
  const Case cases[] = {
      {0, kFour, false},       {0, kFour | Code, false}, {0, kFour | Chain, false}, {0, kFour | Code | Chain, true},
      {1, kFour, true},        {3, kFour, true},         {4, kFour, true},          {1, kFour & ~Handle, false},
      {1, kFour & ~Grille, false}, {1, Code | Chain | Padlock | Planks | Handle, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " parts " + std::to_string(c.parts));
    TestWorld tw;
    // Stored before the scene is built, so the mode is in place however early a component reads
    // it.
    tw->service<SettingsStore>().set_int("CurrentMode", c.mode);
    DetectionScene s = BuildDetectionScene(tw.world());
    // Fog starts on, so finding it off below means the escape switched it off.
    RenderSettings::set_fog(true);
    Detection& d = *s.det;
    // Any non-zero result of the mask converts to true, so Chain with its value of 32 works the
    // same way as Padlock with 1.
    d.IsMainDoorPadLockUnlocked = c.parts & Padlock;
    d.IsMainDoorPlankaUnlocked = c.parts & Planks;
    d.IsMainDoorHandleAttached = c.parts & Handle;
    d.IsMainDoorJaliUnlocked = c.parts & Grille;
    d.IsMainDoorCodeAttached = c.parts & Code;
    d.IsMainDoorCahinUnlocked = c.parts & Chain;
    // Shown beforehand so that its disappearance can be seen. Opening both enables the handle's
    // animator and hides the handle.
    s.attachedHandle->set_active(true);
    tw.step(2);
    EXPECT_EQ(s.active(s.mainDoorUnlocked), c.opens);
    EXPECT_EQ(s.active(s.mainDoorLocked), !c.opens);
    EXPECT_EQ(s.active(s.attachedHandle), !c.opens);
    EXPECT_EQ(DetectionScene::animatorOn(s.attachedHandle), c.opens);
    EXPECT_EQ(RenderSettings::fog(), !c.opens);
    // Leaving by the main door keeps the player object active, unlike the boat escape, which
    // switches it off.
    EXPECT_TRUE(s.active(s.player));
  }
}

// Runs the boat with all four parts and then with each one missing, while the main door is ready
// to open throughout. With a boat part missing, the main door opens in its place.
TEST(LocksEscape, CompleteBoatTakesThePlayerAwayBeforeTheMainDoorIsChecked) {
  bool Detection::*const boatFlags[] = {&Detection::IsBoatSteeringAttached, &Detection::IsBoatSparkPlugAttached,
                                        &Detection::IsBoatOilFilledAttached, &Detection::IsBoatKeyAttached};
  // Each part missing in turn (-1: none missing).
  for (int missing = -1; missing < 4; ++missing) {
    SCOPED_TRACE(missing);
    TestWorld tw;
    // In mode 1 the four main door flags set below are enough, so the door really competes with
    // the boat.
    tw->service<SettingsStore>().set_int("CurrentMode", 1);
    DetectionScene s = BuildDetectionScene(tw.world());
    RenderSettings::set_fog(true);
    Detection& d = *s.det;
    // The main door is complete too: the boat wins.
    d.IsMainDoorPadLockUnlocked = d.IsMainDoorPlankaUnlocked = d.IsMainDoorHandleAttached =
        d.IsMainDoorJaliUnlocked = true;
    // With missing at -1 no index matches and all four flags are set; with missing at 2 only
    // IsBoatOilFilledAttached stays false.
    for (int i = 0; i < 4; ++i) d.*boatFlags[i] = i != missing;
    s.pickUpButton->set_active(true);
    PlayerSeenOnEnable& cutscene = s.boatCutScene->add_component<PlayerSeenOnEnable>();
    cutscene.player = s.player;
    // Bait for the interaction code: a crowbar in reach with a request already waiting. It is
    // taken if interactions still run, and is left alone with the request still raised if the
    // escape ended them.
    Ref<GameObject> crowbar = s.Box("CrowBar", 1.0f);
    d.pickUp = true;
    tw.step(3);

    const bool escapes = missing < 0;
    EXPECT_EQ(s.active(s.player), !escapes);
    EXPECT_EQ(s.active(s.camera), !escapes);
    EXPECT_EQ(s.active(s.gpButtons), !escapes);
    EXPECT_EQ(s.active(s.stick), !escapes);
    EXPECT_EQ(s.runningBoat->get_component<BoatRun>()->enabled(), escapes);
    EXPECT_EQ(ChildShown(s.runningBoat, 0), escapes);
    EXPECT_EQ(DetectionScene::animatorOn(s.boatGate), escapes);
    EXPECT_EQ(s.active(s.boatCutScene), escapes);
    EXPECT_EQ(cutscene.seen, escapes ? 0 : -1) << "the player is out of play before the cutscene starts";
    EXPECT_FALSE(RenderSettings::fog());  // by the main door or by the boat
    EXPECT_EQ(s.active(s.mainDoorUnlocked), !escapes);
    // No interaction after the escape.
    EXPECT_EQ(d.Havecrowbar, !escapes);
    // Taking an item destroys its box, so a reference that still holds means the pick-up did not
    // happen.
    EXPECT_EQ(static_cast<bool>(crowbar), escapes);
    if (escapes) {
      EXPECT_FALSE(s.active(s.pickUpButton));
      EXPECT_TRUE(d.pickUp);
    }
  }
}

// Checks Unlock_all_Lock directly and then through the MainDoor tag, where a refusal must also
// clear the prompts left by the previous target.
TEST(LocksMainDoor, AppliesOnlyWhileEveryLockIsOpen) {
  enum Setup { NoController, NoLocks, OneClosed, AllOpen };
  struct Case {
    Setup setup;
    bool applies;
  };
  const Case cases[] = {{NoController, false}, {NoLocks, false}, {OneClosed, false}, {AllOpen, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    TestWorld tw;
    DetectionScene s = BuildDetectionScene(tw.world());
    Detection& d = *s.det;
    tw.step();
    switch (c.setup) {
      case NoController: d.doorController = {}; break;
      // An empty list would satisfy a plain "no lock is closed" loop, yet it must not count as
      // open.
      case NoLocks: s.locks->DoorCon.clear(); break;
      case OneClosed:
        for (keyController& e : s.locks->DoorCon) e.lockUnlock = true;
        // Closes the middle one of the three locks, so a check that looks at just the first or the
        // last lock would fail here.
        s.locks->DoorCon[1].lockUnlock = false;
        break;
      case AllOpen:
        for (keyController& e : s.locks->DoorCon) e.lockUnlock = true;
        break;
    }
    EXPECT_EQ(d.Unlock_all_Lock(), c.applies);

    // Prompts of a pick-up in view, then the main door at 0.8 with E held.
    Ref<GameObject> vase = s.Box("vas", 1.5f);
    // Brings up the pick-up button before the door comes into view, which gives the two outcomes
    // something to keep or to reset.
    tw.step();
    ASSERT_TRUE(s.active(s.pickUpButton));
    DetectionScene::Away(*vase);
    GameObject& doorObject = s.Box("MainDoor", 0.8f);
    Door& door = doorObject.add_component<Door>();
    door.HingeType = Door::TypeOfHinge::CorrectlyPositioned;
    HoldE(tw, true);
    tw.step(2);
    if (c.applies) {
      EXPECT_TRUE(d.aimAlert);
      EXPECT_TRUE(d.objectHit);
      EXPECT_TRUE(door.RotationPending);
      EXPECT_TRUE(s.active(s.pickUpButton)) << "the door leaves the other prompts alone";
    } else {
      // Like any other tag: every prompt reset, the door untouched.
      EXPECT_FALSE(d.aimAlert);
      EXPECT_FALSE(d.objectHit);
      EXPECT_FALSE(s.active(s.pickUpButton));
      EXPECT_EQ(s.namesShown(), 0);
      EXPECT_FALSE(door.RotationPending);
    }
  }
}

// At 1.2 the crosshair turns green but E does nothing; at exactly 1.0 the zone and the door
// respond. E is held from before the first step, so the distance is the one thing that changes.
TEST(LocksMainDoor, OpenMainDoorActsOnlyWithinOne) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  for (keyController& e : s.locks->DoorCon) e.lockUnlock = true;
  GameObject& doorObject = s.Box("MainDoor", 1.2f);
  Door& door = doorObject.add_component<Door>();
  door.HingeType = Door::TypeOfHinge::CorrectlyPositioned;
  HoldE(tw, true);
  tw.step(2);
  EXPECT_TRUE(s.det->aimAlert);
  EXPECT_FALSE(s.det->objectHit);
  EXPECT_FALSE(door.RotationPending);
  DetectionScene::Aim(doorObject, 1.0f);
  tw.step();
  EXPECT_TRUE(s.det->objectHit);
  EXPECT_TRUE(door.RotationPending);
}

TEST(LocksDoor, DoorShowsTheZoneWithinOneAndMovesWhileEIsHeld) {
  struct Case {
    float distance;
    bool held;
    bool zone;
    bool moves;
  };
  // The zone is limited to 1.0; the key itself works at any distance the ray reaches.
  const Case cases[] = {{0.8f, false, true, false}, {0.8f, true, true, true}, {1.0f, true, true, true},
                        {2.5f, false, false, false}, {2.5f, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    TestWorld tw;
    DetectionScene s = BuildDetectionScene(tw.world());
    // Preset to the opposite of the expected value, so the check passes only if the step really
    // wrote objectHit, whether to true or to false.
    s.det->objectHit = !c.zone;
    GameObject& doorObject = s.Box("Door", c.distance);
    Door& door = doorObject.add_component<Door>();
    door.HingeType = Door::TypeOfHinge::CorrectlyPositioned;
    HoldE(tw, c.held);
    tw.step(2);
    EXPECT_TRUE(s.det->aimAlert);
    EXPECT_EQ(s.det->objectHit, c.zone);
    EXPECT_EQ(door.RotationPending, c.moves);
    EXPECT_EQ(s.speaker->voice_count(), c.moves ? 1 : 0);
  }
}

// The press disables the button's collider for 3 s, and this is what blocks a second press: the
// ray finds nothing, so a waiting request is neither used nor lost.
TEST(LocksKanta, ButtonCannotBePressedAgainWithinThreeSeconds) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  Detection& d = *s.det;
  GameObject& button = s.Box("KantaDoorButton", 2.0f);
  Animation& press = button.add_component<Animation>();
  // Without this the clip could start by itself, and is_playing would no longer show that the
  // press started it.
  press.play_automatically = false;
  press.add_clip("Press", 0.5f);
  BoxCollider& collider = *button.get_component<BoxCollider>();
  auto part = [&](int i) { return s.kantaParent->transform().child(i).game_object().get_component<Animation>(); };

  tw.step();
  EXPECT_TRUE(d.aimAlert);
  EXPECT_TRUE(s.active(s.pickUpButton));
  EXPECT_FALSE(press.is_playing());
  EXPECT_EQ(s.requiredShown(), 0) << "no prompt";

  d.pickUp = true;
  tw.step();
  EXPECT_FALSE(d.pickUp);
  EXPECT_EQ(s.speaker->voice_count(), 1);
  EXPECT_TRUE(press.is_playing());
  EXPECT_TRUE(part(0)->is_playing());
  EXPECT_TRUE(part(1)->is_playing());
  EXPECT_FALSE(collider.enabled());
  GameObject* alert = tw->find("Kanta alert");
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->transform().position(), s.kantaAlertPoint->transform().position());
  // The next press creates another object of the same name, so a search by name could not tell
  // whether the first copy is gone. This reference follows the first one.
  Ref<GameObject> alertRef = alert;

  // A second press: the ray passes through the button and the request waits.
  d.pickUp = true;
  tw.advance(2.9);
  EXPECT_TRUE(d.pickUp);
  EXPECT_FALSE(d.hit.gameObject);
  EXPECT_FALSE(collider.enabled());
  EXPECT_TRUE(alertRef);

  // After 3 s the button is back, takes the waiting press, and the first alert copy is gone.
  tw.advance(0.15);
  EXPECT_FALSE(alertRef);
  EXPECT_FALSE(d.pickUp);
  EXPECT_FALSE(collider.enabled()) << "pressed again at once";
  EXPECT_NE(tw->find("Kanta alert"), nullptr);
}

// The 3 s wait must survive the player object being switched off in the middle of it. The timeline
// is press at 0, player off at 1.0, collider still off at 2.9, player back at 5.0. The collider is
// checked only after the return, so the test does not fix the moment it came back on.
TEST(LocksKanta, HidingRightAfterAPressDoesNotLeaveTheButtonDead) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  GameObject& button = s.Box("KantaDoorButton", 2.0f);
  BoxCollider& collider = *button.get_component<BoxCollider>();
  tw.step();
  s.det->pickUp = true;
  tw.step();
  ASSERT_FALSE(collider.enabled());
  // Hiding switches the player object off 1 s after the press and brings it back at 5 s.
  tw.advance(1.0);
  s.player->set_active(false);
  tw.advance(1.9);
  EXPECT_FALSE(collider.enabled()) << "still within the 3 s";
  tw.advance(2.1);
  s.player->set_active(true);
  tw.step();
  EXPECT_TRUE(collider.enabled());
}

// An open drawer in range still gets the green crosshair and the zone, but E changes nothing on
// it. The limit of 1.5 is included; 1.6 gives no reaction at all.
TEST(LocksDrawer, ClosedDrawerOpensOnceAnOpenOneIgnoresE) {
  struct Case {
    const char* state;
    float distance;
    bool opens;
  };
  const Case cases[] = {{"Drawer_Close", 1.5f, true}, {"Drawer_Open", 1.0f, false}, {"Drawer_Close", 1.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.distance));
    TestWorld tw;
    DetectionScene s = BuildDetectionScene(tw.world());
    GameObject& drawer = s.Box("Drawer", c.distance);
    Animator& machine = drawer.add_component<Animator>();
    machine.add_state("Drawer_Close", 1.0f, true);
    machine.add_state("Drawer_Open", 1.0f, true);
    // The drawer moves from closed to open once "on" is true. "off" starts true and must flip
    // together with "on", so the two stay opposites.
    machine.add_transition("Drawer_Close", "Drawer_Open").when("on");
    machine.add_bool("off", true);
    machine.set_entry_state(c.state);
    machine.play(c.state);
    Ref<BoxCollider> collider = drawer.get_component<BoxCollider>();
    HoldE(tw, true);
    // E is held for three steps, so the single voice expected below also shows that the opening is
    // not repeated.
    tw.step(3);
    const bool inRange = c.distance <= 1.5f;
    EXPECT_EQ(s.det->aimAlert, inRange);
    EXPECT_EQ(s.det->objectHit, inRange);
    EXPECT_EQ(machine.get_bool("on"), c.opens);
    EXPECT_EQ(machine.get_bool("off"), !c.opens);
    EXPECT_EQ(static_cast<bool>(collider), !c.opens) << "an opened drawer is out of the ray";
    EXPECT_EQ(s.speaker->voice_count(), c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_EQ(machine.current_state_name(), "Drawer_Open");
    }
  }
}

TEST(LocksChest, PaysFiveHundredOnceAndGoes) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  // Coins with an argument sets the balance and without one reads it. Preferences is reached
  // through a shared instance, so a known start value keeps earlier coins out of the sum.
  Preferences::Instance().Coins(120);
  Ref<GameObject> chest = s.Box("Chest", 3.9f);
  tw.step(2);
  EXPECT_TRUE(s.det->objectHit);
  EXPECT_FALSE(s.det->aimAlert);
  EXPECT_EQ(Preferences::Instance().Coins(), 120);
  HoldE(tw, true);
  // Five steps with E held must pay once: 120 + 500 = 620, not 500 per step. The chest is then
  // deactivated, not destroyed, so its reference can still be read.
  tw.step(5);
  EXPECT_EQ(Preferences::Instance().Coins(), 620);
  EXPECT_EQ(tw->service<SettingsStore>().get_int("coins", 0), 620);
  EXPECT_FALSE(chest->active_self());
}

// Follows one key from the floor to its lock. The object's name, here "1", is the index that links
// the key, its label, its view in keyViews and its entry in DoorCon.
TEST(LocksKeys, KeyIsTakenAndOpensItsLock) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  Detection& d = *s.det;
  Ref<GameObject> key = s.Box("Key", 3.9f);
  key->set_name("1");
  tw.step();
  EXPECT_TRUE(d.aimAlert);
  EXPECT_TRUE(d.objectHit);
  // Named by its own label, not by the name of carried item 1 (the vase).
  EXPECT_TRUE(s.keyNameShown(1));
  EXPECT_EQ(s.keyNamesShown(), 1);
  EXPECT_EQ(s.namesShown(), 0);
  EXPECT_TRUE(key->active_self());
  HoldE(tw, true);
  tw.step();
  EXPECT_FALSE(key->active_self());
  EXPECT_EQ(s.keyNamesShown(), 0) << "a taken key's label goes with it";
  for (int i = 0; i < DetectionScene::kLocks; ++i) {
    EXPECT_EQ(s.locks->DoorCon[i].keyPick, i == 1) << i;
    EXPECT_EQ(s.active(s.keyViews[i]), i == 1) << i;
  }
  // E has to be up while the lock is merely looked at, or the last step below would open it before
  // the checks.
  HoldE(tw, false);
  d.objectHit = false;

  // A lock: green at any distance; the zone and the action within 3.0, only once its key is held.
  struct Step {
    const char* name;
    float distance;
    bool objectHit;
  };
  GameObject& lock = s.Box("Lock", 3.5f);
  lock.add_component<RigidBody>().set_is_kinematic(true);
  // The opened lock is destroyed at the end, after which the plain reference may not be used; this
  // one can be tested for being empty.
  Ref<GameObject> lockRef = lock;
  // One box is renamed and moved through the steps: lock 0 without its key, lock 1 too far away,
  // lock 1 at its limit. The order matters, because the last step leaves lock 1 aimed at from 3.0
  // for the E press that follows.
  const Step steps[] = {{"0", 2.0f, false}, {"1", 3.5f, false}, {"1", 3.0f, true}};
  for (const Step& st : steps) {
    SCOPED_TRACE(std::string(st.name) + " at " + std::to_string(st.distance));
    lock.set_name(st.name);
    DetectionScene::Aim(lock, st.distance);
    d.aimAlert = false;
    tw.step();
    EXPECT_TRUE(d.aimAlert);
    EXPECT_EQ(d.objectHit, st.objectHit);
    EXPECT_TRUE(s.active(s.keyViews[1]));
  }
  HoldE(tw, true);
  tw.step();
  EXPECT_FALSE(s.active(s.keyViews[1]));
  EXPECT_TRUE(s.locks->DoorCon[1].lockUnlock);
  EXPECT_FALSE(s.locks->DoorCon[0].lockUnlock);
  EXPECT_FALSE(lock.get_component<RigidBody>()->is_kinematic());
  tw.advance(5.1);
  EXPECT_FALSE(lockRef);
}

// A key or lock whose name is not a usable index must log one error, act on nothing and clear the
// prompts like an unknown target.
TEST(LocksKeys, BadKeyAndLockNamesLogAndResetThePrompts) {
  enum Change { None, NoController, ShortKeys };
  struct Case {
    const char* name;
    Change change;
    // Text expected inside the logged message. The upper bound follows the shorter of the lock
    // list and Keys: with three of each it is "0 to 2", and with one key view dropped "0 to 1".
    const char* range;
    float distance = 1.0f;
  };
  // "+1", " 1" and "1x" are names that a lenient parser such as std::stoi would read as 1, so they
  // show that the whole name must be digits. "3" is one past the last lock, and the row of nines
  // does not fit in 64 bits.
  const Case cases[] = {
      {"abc", None, "0 to 2"},      {"-1", None, "0 to 2"},     {"+1", None, "0 to 2"},
      {" 1", None, "0 to 2"},       {"1x", None, "0 to 2"},     {"", None, "0 to 2"},
      {"3", None, "0 to 2"},        {"99999999999999999999", None, "0 to 2"},
      {"0", NoController, "there are no locks"}, {"2", ShortKeys, "0 to 1"},
      {"abc", None, "0 to 2", 4.5f},  // beyond the key's and the lock's range, within a longer Reach
  };
  for (const char* tag : {"Key", "Lock"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(tag) + " \"" + c.name + "\" at " + std::to_string(c.distance));
      TestWorld tw;
      DetectionScene s = BuildDetectionScene(tw.world());
      Detection& d = *s.det;
      if (c.change == NoController) d.doorController = {};
      if (c.change == ShortKeys) d.Keys.pop_back();
      // With every key marked as held, a lock cannot be refused for lack of its key, which leaves
      // the bad name as the reason.
      for (keyController& e : s.locks->DoorCon) e.keyPick = true;
      Ref<GameObject> vase = s.Box("vas", 1.5f);
      tw.step();
      // Together with the vase's prompts, this gives the reset something to clear.
      d.objectHit = true;
      DetectionScene::Away(*vase);
      // Lengthens the ray where needed: the 4.5 row asks for at least 5.0, so the box is hit and
      // its name reported even beyond the distance at which keys and locks act.
      d.Reach = std::max(d.Reach, c.distance + 0.5f);
      GameObject& box = s.Box(tag, c.distance);
      box.set_name(c.name);
      HoldE(tw, true);
      tw.step(5);
      EXPECT_EQ(tw.log().count(LogLevel::Error, std::string(tag) + " \"" + c.name +
                                                    "\": the name is not the index of a lock (" + c.range + ")"),
                1)
          << "once, not every frame";
      EXPECT_FALSE(d.aimAlert);
      EXPECT_FALSE(d.objectHit);
      EXPECT_FALSE(s.active(s.pickUpButton));
      EXPECT_EQ(s.namesShown(), 0);
      EXPECT_EQ(s.keyNamesShown(), 0);
      // The key was not taken, and E held over five steps unlocked nothing.
      EXPECT_TRUE(box.active_self());
      for (int i = 0; i < DetectionScene::kLocks; ++i) {
        EXPECT_FALSE(s.active(s.keyViews[i]));
        EXPECT_FALSE(s.locks->DoorCon[i].lockUnlock);
      }
    }
  }
}
