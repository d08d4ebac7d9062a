/*
 * Drives Detection frame by frame through the scene built by DetectionScene.h and checks what a
 * player would see, carry and hear. A typical test puts a tagged box on the aim line, sets a
 * request flag such as pickUp or dropObject, steps the world once and reads flags, panels and
 * speaker voices. The order matters, because requests are served and prompts are refreshed inside
 * the step. Tests that run through a table build a fresh world for each row so that no item,
 * prompt or sound carries over, and read that world's own scene and component, since
 * Detection::Instance is a static shared by all worlds.
 */
#include <gtest/gtest.h>

#include "DetectionScene.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"

using namespace engine;
using detection_test::BuildDetectionScene;
using detection_test::DetectionScene;
using detection_test::DroppedName;
using detection_test::ItemRows;
using testing_support::TestWorld;

namespace {

class DetectionTest : public ::testing::Test {
 protected:
  TestWorld tw;
  // Must stay below `tw`: members are initialised in declaration order and the scene is built from
  // that world. Destruction runs the other way round, so the refs go before the world they point
  // into.
  DetectionScene s = BuildDetectionScene(tw.world());
  Detection& d() { return *s.det; }

  // Shows the prompts of a pick-up in range (the vase at 1.5) and leaves it on the aim line.
  GameObject& ShowVasePrompt() {
    // 1.5 is inside the pick range of 2, and a single step is enough for the prompts. The checks
    // are EXPECT because an ASSERT cannot be used in a function that returns a value.
    GameObject& vase = s.Box("vas", 1.5f);
    tw.step();
    EXPECT_TRUE(s.active(s.pickUpButton));
    EXPECT_TRUE(s.nameShown(Detection::Vas));
    return vase;
  }
  // Picks item `item` up from 1.0 with one press.
  void PickUp(int item) {
    // Needs a free aim line: anything nearer than 1.0 would be hit instead. Whatever is already in
    // hand gets dropped by this pick.
    GameObject& box = s.Box(ItemRows()[item].tag, 1.0f);
    d().pickUp = true;
    tw.step();
    // A failing ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_FALSE(d().pickUp);
    ASSERT_TRUE(d().IsCarried(item));
    (void)box;
  }
};

}  // namespace

TEST_F(DetectionTest, CreationTagsThePlayerAndReadsItsSettings) {
  EXPECT_EQ(Detection::Instance.get(), s.det.get());
  EXPECT_EQ(s.player->name(), "Player");
  EXPECT_EQ(s.player->tag(), "Player");
  // The builder never assigns this field, so a match shows that the component looked up the
  // controller on its own object.
  EXPECT_EQ(d().charaCtrl.get(), s.controller.get());
  EXPECT_EQ(d().Reach, 4.0f);
  EXPECT_EQ(d().DebugRayColor.a, 1.0f);
  EXPECT_EQ(d().CurrentMode, 0);  // key absent
  ASSERT_TRUE(d().CrosshairInstance);
  EXPECT_EQ(d().CrosshairInstance->transform().parent(), &s.player->transform());
  EXPECT_FLOAT_EQ(d().CrosshairInstance->transform().position().z, 7.0f);  // world placement kept
  EXPECT_EQ(tw.log().count("No crosshair template found"), 0);
}

TEST(DetectionCreation, ModeOpacityAndMissingCrosshair) {
  TestWorld tw;
  // Written before the scene is built, because the mode is read when the component is created.
  tw->service<SettingsStore>().set_int("CurrentMode", 3);
  DetectionScene s = BuildDetectionScene(tw.world(), {.crosshair = false, .opacity = 0.25f});
  EXPECT_EQ(s.det->CurrentMode, 3);
  EXPECT_EQ(s.det->DebugRayColor.a, 0.25f);
  EXPECT_FALSE(s.det->CrosshairInstance);
  EXPECT_EQ(tw.log().count(LogLevel::Warning, "No crosshair template found"), 1);
  EXPECT_EQ(tw.log().count("AAA"), 1);
  auto lines = tw.log().lines();
  // The position is needed as well as the count: "AAA" has to be the line directly after the
  // warning. The two ASSERTs that follow keep the iterators from being read at the end of the
  // list.
  auto warning = std::find(lines.begin(), lines.end(), "No crosshair template found");
  ASSERT_NE(warning, lines.end());
  ASSERT_NE(warning + 1, lines.end());
  EXPECT_EQ(*(warning + 1), "AAA");
  // Play goes on without a crosshair.
  s.Box("CrowBar", 1.0f);
  s.det->pickUp = true;
  // The pick falls in the first frame; the extra ones show that later frames also run without a
  // crosshair.
  tw.step(3);
  EXPECT_TRUE(s.det->Havecrowbar);
}

TEST_F(DetectionTest, EveryItemIsPickedUpWithItsOwnFlagObjectAndName) {
  for (int i = 0; i < Detection::kItemCount; ++i) {
    SCOPED_TRACE(ItemRows()[i].tag);
    TestWorld w;
    DetectionScene sc = BuildDetectionScene(w.world());
    GameObject& box = sc.Box(ItemRows()[i].tag, 1.5f);
    // The pick destroys the box, after which the plain reference dangles. Only this ref may be
    // used from then on.
    Ref<GameObject> boxRef = box;
    // No pick is requested yet, so this frame shows the prompts alone and leaves the hands empty.
    w.step();
    // In range: pick-up button, green crosshair next frame, the item's name.
    EXPECT_TRUE(sc.active(sc.pickUpButton));
    EXPECT_TRUE(sc.det->aimAlert);
    EXPECT_TRUE(sc.nameShown(i));
    EXPECT_EQ(sc.namesShown(), 1);
    EXPECT_EQ(sc.carriedCount(), 0);

    sc.det->pickUp = true;
    w.step();
    EXPECT_FALSE(sc.det->pickUp);
    EXPECT_FALSE(boxRef) << "the item in the house is destroyed";
    EXPECT_TRUE(sc.det.get()->*ItemRows()[i].flag);
    EXPECT_EQ(sc.carriedCount(), 1);
    // Checking all fifteen objects, not just the picked one, exposes a row whose in-hand object
    // belongs to another item.
    for (int j = 0; j < Detection::kItemCount; ++j) EXPECT_EQ(sc.active(sc.inHand[j]), j == i) << j;
    EXPECT_TRUE(sc.active(sc.dropButton));
    EXPECT_FALSE(sc.nameShown(i));
    EXPECT_EQ(sc.speaker->voice_count(), 1);  // the pick sound
    // Only the guns show the shot button; only the taser shows its dart.
    EXPECT_EQ(sc.active(sc.shotButton), i == Detection::TaserGun || i == Detection::ShotGun);
    EXPECT_EQ(sc.active(sc.taserDart), i == Detection::TaserGun);
    // Hands were empty before the pick, so nothing may have been dropped.
    for (int j = 0; j < Detection::kItemCount; ++j) EXPECT_FALSE(w.world().find(DroppedName(j)));
  }
}

TEST(DetectionRange, PickRangeIsTwoInclusive) {
  struct Case {
    float distance;
    bool picked;
  };
  // The cases close in on the limit from both sides: 2.0 is still picked and 2.01 is not. The
  // distances above 2 stay below the Reach of 4, so the ray does hit the crowbar and it is the
  // pick range that refuses it.
  const Case cases[] = {{0.3f, true}, {1.0f, true}, {1.99f, true}, {2.0f, true},
                        {2.01f, false}, {2.5f, false}, {3.9f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    TestWorld tw;
    DetectionScene s = BuildDetectionScene(tw.world());
    Ref<GameObject> crowbar = s.Box("CrowBar", c.distance);
    s.det->pickUp = true;
    tw.step();
    EXPECT_NEAR(s.det->hit.distance, c.distance, 1e-4f);
    // A second frame gives an out-of-range request another chance to be served by mistake.
    tw.step();
    EXPECT_EQ(s.det->Havecrowbar, c.picked);
    // The request is used up exactly when the pick succeeds; otherwise it stays set.
    EXPECT_EQ(s.det->pickUp, !c.picked);
    EXPECT_EQ(static_cast<bool>(crowbar), !c.picked);
    // Out of range nothing is shown either.
    if (!c.picked) {
      EXPECT_FALSE(s.active(s.pickUpButton));
      EXPECT_FALSE(s.det->aimAlert);
      EXPECT_EQ(s.namesShown(), 0);
    }
  }
}

TEST_F(DetectionTest, OutOfRangeAndEmptySpaceKeepThePromptsAWallClearsThem) {
  GameObject& vase = ShowVasePrompt();
  // Set by hand together with one required-item entry, so the test can see whether these two
  // survive or are reset along with the vase's prompts.
  d().objectHit = true;
  d().ItemTellAboutRequiredKey->transform().child(3).game_object().set_active(true);

  // A crowbar at 2.5, inside Reach: nothing shown, nothing cleared.
  DetectionScene::Away(vase);
  GameObject& crowbar = s.Box("CrowBar", 2.5f);
  tw.step(2);
  EXPECT_TRUE(s.active(s.pickUpButton));
  EXPECT_TRUE(s.nameShown(Detection::Vas));
  EXPECT_FALSE(s.nameShown(Detection::CrowBar));
  EXPECT_TRUE(d().aimAlert);
  EXPECT_TRUE(d().objectHit);
  EXPECT_EQ(s.requiredShown(), 1);

  // Empty space, and a box beyond Reach: the same.
  for (float far : {100.0f, 4.5f}) {
    // At 100 and at 4.5 the box is past the Reach of 4, so the ray finds nothing and the frame
    // leaves the prompts as they were.
    DetectionScene::Aim(crowbar, far);
    tw.step(2);
    EXPECT_TRUE(s.active(s.pickUpButton));
    EXPECT_TRUE(s.nameShown(Detection::Vas));
    EXPECT_TRUE(d().aimAlert);
    EXPECT_TRUE(d().objectHit);
  }
  EXPECT_FALSE(d().Havecrowbar);

  // Any other tag resets every prompt.
  DetectionScene::Away(crowbar);
  // 3.0 is outside the pick range but inside Reach: for the reset it is enough that the ray hits
  // something.
  s.Box("Wall", 3.0f);
  tw.step();
  EXPECT_FALSE(s.active(s.pickUpButton));
  EXPECT_EQ(s.namesShown(), 0);
  EXPECT_EQ(s.requiredShown(), 0);
  EXPECT_FALSE(d().aimAlert);
  EXPECT_FALSE(d().objectHit);
}

TEST(DetectionNames, OneNameAtATimeWhenTurningStraightFromOneTargetToAnother) {
  // A target in reach: a carried item (its name) or a key of the door lock controller (its
  // label, named by the lock index).
  struct Target {
    const char* tag;
    const char* name;
    float distance;
    int item;  // item name shown, or -1
    int key;   // key label shown, or -1
  };
  const Target vase{"vas", "", 1.5f, Detection::Vas, -1};
  const Target crowbar{"CrowBar", "", 1.0f, Detection::CrowBar, -1};
  const Target key0{"Key", "0", 3.0f, -1, 0};
  const Target key2{"Key", "2", 2.0f, -1, 2};
  // The pairs cover item to item, item to key, key to item and key to key, as names and labels
  // live in separate panels and each has to clear the other. Key 0 stands at 3.0, where an item
  // would show nothing, because keys are named from further off.
  const std::pair<Target, Target> turns[] = {
      {vase, crowbar}, {crowbar, vase}, {vase, key0}, {key0, vase}, {key0, key2}, {key2, crowbar},
  };
  for (const auto& [from, to] : turns) {
    SCOPED_TRACE(std::string(from.tag) + from.name + " to " + to.tag + to.name);
    TestWorld tw;
    DetectionScene s = BuildDetectionScene(tw.world());
    // The first pass sets up the old name and the second proves it gone. From the vase to key 0,
    // the item count goes from 1 to 0 while the label count goes from 0 to 1.
    for (const Target* t : {&from, &to}) {
      GameObject& box = s.Box(t->tag, t->distance);
      if (*t->name) box.set_name(t->name);
      tw.step();
      EXPECT_EQ(s.namesShown(), t->item >= 0 ? 1 : 0);
      if (t->item >= 0) {
        EXPECT_TRUE(s.nameShown(t->item));
      }
      EXPECT_EQ(s.keyNamesShown(), t->key >= 0 ? 1 : 0);
      if (t->key >= 0) {
        EXPECT_TRUE(s.keyNameShown(t->key));
      }
      // No step runs between this and the next box, so the component never sees a frame of empty
      // space or wall in between.
      DetectionScene::Away(box);
    }
    // Any other tag clears item names and key labels alike.
    s.Box("Wall", 3.0f);
    tw.step();
    EXPECT_EQ(s.namesShown(), 0);
    EXPECT_EQ(s.keyNamesShown(), 0);
  }
}

TEST_F(DetectionTest, LockDoorAndWeaponTagsEndTheDispatchALockedMainDoorResets) {
  // The order of this list matters to the checks below: "Key" replaces the vase's name with its
  // own label, so the tags before it expect the name and "Key" and the two after it expect the
  // label.
  const char* tags[] = {"StunGunBox", "padlock", "BoatBreaker", "KantaDoorButton", "BoatSteeringBar",
                        "BoatSparkPlugBar", "OilBar", "ChainLock", "securitydoor", "MainDoorPadlock",
                        "MainDoorChainLock", "MainDoorPlanka", "DegitalLock", "jalimaindoor",
                        "MainDoorHandle", "Lock", "Chest", "Door", "Key", "Drawer", "InjectionGun"};
  GameObject& vase = ShowVasePrompt();
  // The vase's prompts stay up when it leaves the line and serve as a marker: they vanish only if
  // a tag falls through to the reset.
  DetectionScene::Away(vase);
  bool keyNamed = false;  // the key's own label has taken the vase name's place
  for (const char* tag : tags) {
    SCOPED_TRACE(tag);
    GameObject& box = s.Box(tag, 0.5f);
    // Keys and locks are named with their lock index.
    if (std::string_view(tag) == "Key" || std::string_view(tag) == "Lock") box.set_name("0");
    keyNamed = keyNamed || std::string_view(tag) == "Key";
    tw.step();
    // Confirms that the ray really met this box; with a miss the prompts would stay up too and the
    // checks below would pass for the wrong reason.
    EXPECT_EQ(d().hit.gameObject.get(), &box);
    EXPECT_TRUE(s.active(s.pickUpButton)) << "fell through to the prompt reset";
    EXPECT_EQ(s.nameShown(Detection::Vas), !keyNamed);
    EXPECT_EQ(s.keyNameShown(0), keyNamed);
    EXPECT_TRUE(d().aimAlert);
    DetectionScene::Away(box);
  }
  // No lock of the door lock controller is open: the main door is like any other tag.
  s.Box("MainDoor", 0.5f);
  tw.step();
  EXPECT_FALSE(s.active(s.pickUpButton));
  EXPECT_EQ(s.namesShown(), 0);
  EXPECT_FALSE(d().aimAlert);
}

TEST_F(DetectionTest, CrosshairAndInteractZoneShowThePreviousFrame) {
  ASSERT_NE(s.aimImage(), nullptr);
  GameObject& vase = s.Box("vas", 1.0f);
  // The crosshair is drawn from the state left by the previous frame, before the new hit is
  // handled. So after this step aimAlert is already true while the sprite is still red, and the
  // next step turns it green.
  tw.step();
  EXPECT_TRUE(d().aimAlert);
  EXPECT_EQ(s.aimImage()->sprite, d().redAim);
  tw.step();
  EXPECT_EQ(s.aimImage()->sprite, d().greenAim);

  // The zone follows objectHit one frame late, shown and enabled together.
  d().objectHit = true;
  // The vase is still on the line and does not clear objectHit, so the zone picks up the value set
  // above.
  tw.step();
  EXPECT_TRUE(s.interactZone->shown());
  EXPECT_TRUE(s.interactZone->enabled());
  DetectionScene::Away(vase);
  s.Box("Wall", 2.0f);
  tw.step();  // this frame still shows the old state, then the wall resets it
  EXPECT_TRUE(s.interactZone->shown());
  EXPECT_EQ(s.aimImage()->sprite, d().greenAim);
  tw.step();
  EXPECT_FALSE(s.interactZone->shown());
  EXPECT_FALSE(s.interactZone->enabled());
  EXPECT_EQ(s.aimImage()->sprite, d().redAim);
}

TEST_F(DetectionTest, InteractKeyIsReadEveryFrame) {
  tw->service<Input>().hold_key(Key::E);
  tw.step();
  EXPECT_TRUE(d().buttonHit);
  tw->service<Input>().release_key(Key::E);
  tw.step();
  EXPECT_FALSE(d().buttonHit);
}

TEST_F(DetectionTest, SwapDropsTheCarriedItemAtTheDropPoint) {
  for (int i = 0; i < Detection::kItemCount; ++i) {
    // Pairs each item with the next one, wrapping from 14 to 0, so over the loop every item is
    // picked once and dropped once.
    int carried = (i + 1) % Detection::kItemCount;
    SCOPED_TRACE(std::string(ItemRows()[i].tag) + " picked while carrying " + ItemRows()[carried].tag);
    TestWorld w;
    DetectionScene sc = BuildDetectionScene(w.world());
    sc.Box(ItemRows()[carried].tag, 1.0f);
    sc.det->pickUp = true;
    w.step();
    ASSERT_TRUE(sc.det->IsCarried(carried));  // and its box is gone
    sc.Box(ItemRows()[i].tag, 1.0f);
    sc.det->pickUp = true;
    w.step();

    EXPECT_TRUE(sc.det->IsCarried(i));
    EXPECT_EQ(sc.carriedCount(), 1);
    EXPECT_TRUE(sc.active(sc.inHand[i]));
    EXPECT_FALSE(sc.active(sc.inHand[carried]));
    EXPECT_TRUE(sc.active(sc.dropButton));
    GameObject* copy = w.world().find(DroppedName(carried));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tag(), ItemRows()[carried].tag);
    EXPECT_EQ(copy->transform().position(), sc.dropPoint->transform().position());
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored and a size near 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(copy->transform().rotation(), sc.dropPoint->transform().rotation())), 1.0f,
                1e-5f);
    EXPECT_EQ(w.world().find(DroppedName(i)), nullptr);
  }
}

// Two keys of one kind (the two cutting keys): the second picked up keeps the first, dropped.
TEST_F(DetectionTest, ASecondItemOfTheKindInHandDropsTheFirst) {
  const int item = 10;  // cutting key
  TestWorld w;
  DetectionScene sc = BuildDetectionScene(w.world());
  sc.Box(ItemRows()[item].tag, 1.0f);
  sc.det->pickUp = true;
  w.step();
  ASSERT_TRUE(sc.det->IsCarried(item));
  // Both keys share one flag and one in-hand object. The first must be dropped before the second
  // is taken, or the drop would clear the state the pick has just set.
  sc.Box(ItemRows()[item].tag, 1.0f);
  sc.det->pickUp = true;
  w.step();
  EXPECT_TRUE(sc.det->IsCarried(item));
  EXPECT_EQ(sc.carriedCount(), 1);
  EXPECT_TRUE(sc.active(sc.inHand[item]));
  EXPECT_TRUE(sc.active(sc.dropButton));
  GameObject* copy = w.world().find(DroppedName(item));
  ASSERT_NE(copy, nullptr) << "the first key is lost";
  EXPECT_EQ(copy->tag(), ItemRows()[item].tag);
}

TEST(DetectionWeapons, ShotButtonFollowsTheGunsPickedAndDropped) {
  enum Action { PickTaser, PickShotgun, DropRequest, SpendShot };
  struct Case {
    const char* name;
    std::vector<Action> actions;
    bool shotShown;
    bool dartShown;
  };
  // Only the state after the last action is checked. The last two taser cases belong together: a
  // spent taser stays without button and dart when dropped, and picking it up again brings both
  // back.
  const Case cases[] = {
      {"taser picked while carrying the shotgun", {PickShotgun, PickTaser}, false, true},
      {"shotgun picked while carrying the taser", {PickTaser, PickShotgun}, true, true},
      {"taser dropped while armed", {PickTaser, DropRequest}, true, true},
      {"taser dropped when spent", {PickTaser, SpendShot, DropRequest}, false, false},
      {"shotgun dropped", {PickShotgun, DropRequest}, false, false},
      {"taser picked up again after its shot", {PickTaser, SpendShot, DropRequest, PickTaser}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    DetectionScene s = BuildDetectionScene(tw.world());
    Ref<GameObject> last;
    for (Action a : c.actions) {
      // A picked box has been destroyed and its ref is empty, so only a box still standing on the
      // line is moved.
      if (last) DetectionScene::Away(*last);
      switch (a) {
        case PickTaser:
        case PickShotgun:
          last = s.Box(a == PickTaser ? "tasergun" : "shotgun", 1.0f);
          s.det->pickUp = true;
          break;
        case DropRequest:
          s.det->dropObject = true;
          break;
        case SpendShot:  // what a shot does to the button and the dart
          // Set directly, as no shot is fired in this test. The step that follows also shows that
          // Detection does not bring the button or the dart back by itself.
          s.shotButton->set_active(false);
          s.taserDart->set_active(false);
          break;
      }
      // One frame per action, so each request is served before the next is made.
      tw.step();
    }
    EXPECT_EQ(s.active(s.shotButton), c.shotShown);
    EXPECT_EQ(s.active(s.taserDart), c.dartShown);
  }
}

TEST_F(DetectionTest, PickUpRequestStaysLatchedUntilSomethingIsInRange) {
  d().pickUp = true;
  GameObject& wall = s.Box("Wall", 1.0f);
  // Several frames, to show that the request does not run out with time while a wall is in view.
  tw.step(5);
  EXPECT_TRUE(d().pickUp);
  DetectionScene::Away(wall);
  GameObject& crowbar = s.Box("CrowBar", 2.5f);
  tw.step(5);
  EXPECT_TRUE(d().pickUp);
  EXPECT_FALSE(d().Havecrowbar);
  // It walks up to it: picked at once, without another press.
  DetectionScene::Aim(crowbar, 1.9f);
  tw.step();
  EXPECT_TRUE(d().Havecrowbar);
  EXPECT_FALSE(d().pickUp);
}

TEST_F(DetectionTest, NeverMoreThanOneItemInHand) {
  // The crowbar comes twice, so an item that was swapped away earlier must be able to return to
  // the hand.
  const int order[] = {Detection::Handle, Detection::CrowBar, Detection::ShotGun, Detection::Vas,
                       Detection::CrowBar};
  Ref<GameObject> last;
  for (int item : order) {
    if (last) DetectionScene::Away(*last);
    last = s.Box(ItemRows()[item].tag, 1.0f);
    d().pickUp = true;
    tw.step();
    EXPECT_EQ(s.carriedCount(), 1);
    EXPECT_EQ(d().CarriedItemIndex(), item);
    for (int j = 0; j < Detection::kItemCount; ++j) EXPECT_EQ(s.active(s.inHand[j]), j == item);
  }
}

TEST_F(DetectionTest, DropRequestDropsAtTheDropPointWithoutASound) {
  PickUp(Detection::Vas);
  // The pick sound from PickUp may still be playing and would be counted below as a sound of the
  // drop.
  s.speaker->stop();
  d().dropObject = true;
  tw.step();
  EXPECT_FALSE(d().dropObject);
  EXPECT_FALSE(d().Havevas);
  EXPECT_FALSE(s.active(s.inHand[Detection::Vas]));
  EXPECT_FALSE(s.active(s.dropButton));
  GameObject* copy = tw->find(DroppedName(Detection::Vas));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), s.dropPoint->transform().position());
  EXPECT_EQ(s.speaker->voice_count(), 0);
}

TEST_F(DetectionTest, DropRequestWithEmptyHandsIsNotKeptForTheNextPickUp) {
  // With nothing to drop the request must still be cleared. Were it kept, the crowbar picked up
  // next would fall from the hand at once, which the three extra frames would reveal.
  d().dropObject = true;
  tw.step();
  EXPECT_FALSE(d().dropObject);
  PickUp(Detection::CrowBar);
  tw.step(3);
  EXPECT_TRUE(d().Havecrowbar);
  EXPECT_FALSE(tw->find(DroppedName(Detection::CrowBar)));
}

TEST_F(DetectionTest, UsedUpItemLeavesTheHandAndHidesTheDropButton) {
  PickUp(Detection::PadlockKey);
  // Makes sure the button was shown, so that finding it hidden afterwards means something.
  ASSERT_TRUE(s.active(s.dropButton));
  d().UseUpItem(Detection::PadlockKey);
  EXPECT_FALSE(d().Havepadlockkey);
  EXPECT_FALSE(s.active(s.inHand[Detection::PadlockKey]));
  EXPECT_FALSE(s.active(s.dropButton));
  EXPECT_EQ(d().CarriedItemIndex(), -1);
  tw.step();
  EXPECT_FALSE(tw->find(DroppedName(Detection::PadlockKey))) << "a used item is not dropped";
}

TEST_F(DetectionTest, PickSoundIsSkippedWhileTheSpeakerPlays) {
  // Ten seconds outlast the frames of this test, so the speaker is surely busy at the first pick.
  ClipRef longClip = synth::silence("long", 10.0f);
  s.speaker->play_one_shot(longClip);
  ASSERT_EQ(s.speaker->voice_count(), 1);
  PickUp(Detection::CrowBar);
  EXPECT_EQ(s.speaker->voice_count(), 1) << "the pick sound is not added over a playing one";
  // Skipped, not queued: silence afterwards stays silent.
  s.speaker->stop();
  tw.step(2);
  EXPECT_EQ(s.speaker->voice_count(), 0);
  // A silent speaker plays it.
  tw.step();
  // The crowbar is still in hand, so this pick is also a swap.
  PickUp(Detection::Vas);
  EXPECT_EQ(s.speaker->voice_count(), 1);
}

TEST(DetectionInstance, ClearedWhenThePlayerGoes) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  // Without this check the test could pass with an instance that was never set.
  ASSERT_TRUE(Detection::Instance);
  tw->destroy(*s.player);
  // The step lets the destruction take effect before the static is read.
  tw.step();
  EXPECT_FALSE(Detection::Instance);
}
