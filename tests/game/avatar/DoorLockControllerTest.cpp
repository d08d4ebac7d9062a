/*
 * Checks DoorLockController on scenes built in code: where keys are placed, how entries are
 * unlocked, how a dropped lock disappears, and which key label shows. A shared helper fills the
 * controller's entry list before the first world step, because the keys are placed during that
 * step. The tests then call the controller directly and read the result from its entries, the
 * scene objects or the log.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/RigidBody.h"
#include "game/avatar/DoorLockController.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// A controller with one entry per count in `places`: entry i has that many key places, spread
// along x, and a hidden key.
DoorLockController& MakeController(TestWorld& tw, const std::vector<int>& places) {
  auto& controller = tw.create("door locks").add_component<DoorLockController>();
  for (size_t i = 0; i < places.size(); ++i) {
    keyController entry;
    for (int p = 0; p < places[i]; ++p) {
      GameObject& point = tw.create("key point");
      point.transform().set_position({static_cast<float>(p), 0.0f, static_cast<float>(i)});
      entry.keyPoints.push_back(point);
    }
    GameObject& key = tw.create("key");
    // Far from every key place, so a key later found at a place must have been moved there.
    key.transform().set_position({-100.0f, 0.0f, 0.0f});
    key.set_active(false);
    entry.key = key;
    controller.DoorCon.push_back(entry);
  }
  return controller;
}

TEST(DoorLockControllerTest, ShufflePutsEveryKeyAtAPlaceButNeverTheLast) {
  for (uint32_t seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    TestWorld tw(1.0f / 60.0f, seed);
    // Sixty entries with three places give both allowed indexes ample chance to turn up; the
    // single-place entry added next covers a list whose last place is also its only one.
    std::vector<int> places(60, 3);
    places.push_back(1);
    DoorLockController& controller = MakeController(tw, places);
    tw.step();
    std::set<int> chosen;
    for (const keyController& entry : controller.DoorCon) {
      ASSERT_TRUE(entry.key->active_self());
      ASSERT_GE(entry.randomIndex, 0);
      // The bound leaves out the last place but stays at least 1: three places allow index 0 or 1,
      // while one place gives max(1, 0) = 1 and so index 0.
      ASSERT_LT(entry.randomIndex, std::max<int>(1, static_cast<int>(entry.keyPoints.size()) - 1));
      EXPECT_EQ(entry.key->transform().position(), entry.keyPoints[entry.randomIndex]->transform().position());
      if (entry.keyPoints.size() == 3) chosen.insert(entry.randomIndex);
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1}));  // both remaining places are used
  }
}

TEST(DoorLockControllerTest, UnlockMarksOnlyItsEntry) {
  TestWorld tw;
  DoorLockController& controller = MakeController(tw, {1, 1, 1});
  tw.step();
  controller.Unlock(1);
  EXPECT_FALSE(controller.DoorCon[0].lockUnlock);
  EXPECT_TRUE(controller.DoorCon[1].lockUnlock);
  EXPECT_FALSE(controller.DoorCon[2].lockUnlock);
  controller.Unlock(7);  // no such lock: reported, nothing changes
  EXPECT_EQ(tw.log().errors(), 1);
}

TEST(DoorLockControllerTest, DigitalLockOpensOnlyWithItsKeyPicked) {
  for (bool picked : {false, true}) {
    SCOPED_TRACE(picked);
    TestWorld tw;
    DoorLockController& controller = MakeController(tw, {1, 1, 1});
    GameObject& meter = tw.create("green meter");
    meter.set_active(false);
    controller.GreenMeter = meter;
    tw.step();
    // The digital lock is tied to entry 2: its keyPick alone decides whether the meter shows and
    // the entry unlocks.
    controller.DoorCon[2].keyPick = picked;
    controller.DegitalLockUnlock();
    EXPECT_EQ(meter.active_self(), picked);
    EXPECT_EQ(controller.DoorCon[2].lockUnlock, picked);
    EXPECT_FALSE(controller.DoorCon[0].lockUnlock);
  }
}

TEST(DoorLockControllerTest, DroppedLockFallsAndGoesFiveSecondsLater) {
  TestWorld tw(1.0f / 50.0f);
  DoorLockController& controller = MakeController(tw, {1});
  GameObject& lock = tw.create("0");
  lock.transform().set_position({0.0f, 2.0f, 0.0f});
  auto& body = lock.add_component<engine::RigidBody>();
  // Kinematic, so the lock hangs still until DropLock hands it over to gravity.
  body.set_is_kinematic(true);
  tw.step();
  // The handle turns false once the object is destroyed, so the lock can be asked about after
  // `body` is gone.
  engine::Ref<GameObject> handle = lock;
  controller.DropLock(&body);
  EXPECT_FALSE(body.is_kinematic());
  tw.advance(1.0);
  ASSERT_TRUE(handle);
  EXPECT_LT(handle->transform().position().y, 2.0f);  // it falls under gravity
  // Checked on both sides of the five seconds: 1.0 + 3.9 = 4.9 s still finds the lock, and 0.2 s
  // more, at 5.1 s, does not.
  tw.advance(3.9);
  EXPECT_TRUE(handle);
  tw.advance(0.2);
  EXPECT_FALSE(handle);
  controller.DropLock(nullptr);  // nothing to drop
}

}  // namespace

TEST(DoorLockControllerTest, KeyLabelsShowOneAtATime) {
  TestWorld tw;
  DoorLockController& controller = MakeController(tw, {1, 1, 1});
  // Without a key-name panel nothing happens.
  controller.ShowNameOfKey(1);
  controller.HideNameOfKey();

  GameObject& panel = tw.create("key names");
  // Only label 2 starts visible, so showing label 0 must also hide one that the controller did not
  // show itself.
  for (int i = 0; i < 3; ++i) tw.create("key name " + std::to_string(i), &panel).set_active(i == 2);
  controller.KeyNamePanel = panel;
  // Lists the indexes of the active labels, so one comparison catches both a missing label and an
  // extra one.
  auto shown = [&] {
    std::vector<int> out;
    for (int i = 0; i < panel.transform().child_count(); ++i)
      if (panel.transform().child(i).game_object().active_self()) out.push_back(i);
    return out;
  };
  controller.ShowNameOfKey(0);
  EXPECT_EQ(shown(), std::vector<int>{0});
  controller.ShowNameOfKey(1);
  EXPECT_EQ(shown(), std::vector<int>{1});
  controller.ShowNameOfKey(7);  // no such label: none is shown
  EXPECT_EQ(shown(), std::vector<int>{});
  // Shows a label again first, since the panel is already blank and hiding would otherwise prove
  // nothing.
  controller.ShowNameOfKey(2);
  controller.HideNameOfKey();
  EXPECT_EQ(shown(), std::vector<int>{});
}
