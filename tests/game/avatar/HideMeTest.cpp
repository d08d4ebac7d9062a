#include <gtest/gtest.h>

#include "AvatarScene.h"
#include "game/avatar/HideMe.h"
#include "game/villain/OrvellaDetection.h"
#include "game/villain/VillainScene.h"

using namespace engine;
using namespace avatar_test;
using testing_support::TestWorld;

namespace {

// A hiding place: a 2 x 2 x 2 trigger standing on the floor at (x, z), with its camera and the
// buttons and stick it switches.
struct HidingPlace {
  HidingPlace(TestWorld& tw, GameObject& player, Vec3 at) {
    GameObject& o = tw.create("Wardrobe");
    o.transform().set_position({at.x, 1.0f, at.z});
    BoxCollider& box = o.add_component<BoxCollider>();
    box.set_size(Vec3(2.0f));
    box.set_is_trigger(true);
    cam = &tw.create("Wardrobe camera");
    cam->set_active(false);
    hideBtn = &tw.create("Hide button");
    hideBtn->set_active(false);
    showBtn = &tw.create("Show button");
    showBtn->set_active(false);
    stick = &tw.create("Stick");
    hide = &o.add_component<HideMe>();
    hide->Player = player;
    hide->hideCam = *cam;
    hide->hideBtn = *hideBtn;
    hide->showBtn = *showBtn;
    hide->joyStick = *stick;
  }
  // Player, camera, hide button, show button, stick: what is switched on.
  std::string State(const GameObject& player) const {
    std::string s;
    for (const GameObject* o : {&player, static_cast<const GameObject*>(cam), static_cast<const GameObject*>(hideBtn),
                                static_cast<const GameObject*>(showBtn), static_cast<const GameObject*>(stick)})
      s += o->active_self() ? '1' : '0';
    return s;
  }
  HideMe* hide = nullptr;
  GameObject *cam = nullptr, *hideBtn = nullptr, *showBtn = nullptr, *stick = nullptr;
};

constexpr float kStep = 0.02f;  // one physics step per frame

}  // namespace

// Outside → in the hiding place (button shown) → hide requested → hidden at the next step →
// show → in the hiding place again, offered the button at the next step and not hidden again
// without a press.
TEST(HideMeTest, HideAndShowFollowTheButtonsAndTheStaySteps) {
  TestWorld tw(kStep);
  Floor(tw);
  KitPlayer player(tw, {5.0f, 0.0f, 0.0f});
  HidingPlace place(tw, *player.object, {0.0f, 0.0f, 0.0f});
  GameObject& p = *player.object;
  tw.step(10);
  EXPECT_EQ(place.State(p), "10001");  // outside: no hide button

  p.transform().set_position({0.0f, 1.0f, 0.0f});
  tw.step();
  EXPECT_EQ(place.State(p), "10101");

  place.hide->buttonDown();
  EXPECT_EQ(tw.log().count("Down"), 1);
  EXPECT_EQ(place.State(p), "10101");  // the hiding waits for the next stay step
  tw.step();
  EXPECT_EQ(place.State(p), "01010");  // hidden: player off, camera and show button on, stick off
  tw.step(20);
  EXPECT_EQ(place.State(p), "01010");

  place.hide->btn_Show();
  EXPECT_EQ(tw.log().count("Show"), 1);
  EXPECT_EQ(place.State(p), "10001");
  tw.step();
  EXPECT_EQ(place.State(p), "10101");  // back in the hiding place, offered the button again
  tw.step(20);
  EXPECT_EQ(place.State(p), "10101");  // no new hiding without a press

  // Walking out hides the button.
  p.transform().set_position({5.0f, 1.0f, 0.0f});
  tw.step();
  EXPECT_EQ(place.State(p), "10001");
  EXPECT_EQ(tw.log().errors(), 0);
}

TEST(HideMeTest, AnyColliderLeavingHidesTheButtonForOneStep) {
  TestWorld tw(kStep);
  Floor(tw);
  KitPlayer player(tw, {0.0f, 0.0f, 0.0f});
  HidingPlace place(tw, *player.object, {0.0f, 0.0f, 0.0f});
  GameObject& crate = tw.create("Crate");
  crate.transform().set_position({0.6f, 1.5f, 0.6f});
  crate.add_component<BoxCollider>().set_size(Vec3(0.3f));
  tw.step(5);
  ASSERT_TRUE(place.hideBtn->active_self());

  crate.transform().set_position({6.0f, 1.5f, 0.0f});  // the crate leaves, the player stays
  tw.step();
  EXPECT_FALSE(place.hideBtn->active_self());
  tw.step();
  EXPECT_TRUE(place.hideBtn->active_self());
  tw.step(5);
  EXPECT_TRUE(place.hideBtn->active_self());

  // Enter is the per-step check and answers to the tag "Player" only.
  place.hideBtn->set_active(false);
  place.hide->Enter("Untagged");
  EXPECT_FALSE(place.hideBtn->active_self());
  place.hide->Enter("Player");
  EXPECT_TRUE(place.hideBtn->active_self());
}

TEST(HideMeTest, MissingPlayerOrCameraLogsAndDoesNotHide) {
  TestWorld tw(kStep);
  Floor(tw);
  KitPlayer player(tw);
  HidingPlace place(tw, *player.object, {0.0f, 0.0f, 0.0f});
  place.hide->hideCam = {};
  tw.step(2);
  place.hide->buttonDown();
  tw.step(5);
  EXPECT_EQ(place.State(*player.object), "10101");  // offered, but nowhere to hide to
  EXPECT_EQ(tw.log().count_containing("HideMe on 'Wardrobe': hideCam is not set"), 1);
}

// A hidden player is switched off, so the villain's senses trigger never reports him: no alert,
// no attack and no capture, with the villain standing right by the hiding place. The same scene
// without hiding catches the player.
TEST(HideMeTest, AHiddenPlayerIsNotFoundByTheVillainsSenses) {
  using namespace villain_test;
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden" : "not hidden");
    TestWorld w(kStep);
    BuildHouse(w.world());
    const Vec3 at(6.0f, 0.0f, 6.0f);
    Player p = BuildPlayer(w.world(), at + Vec3(0.0f, 1.0f, 0.0f));
    HidingPlace place(w, *p.body, at);
    VillainOptions o;
    o.senses = Senses::Main;
    o.control = false;
    Villain v = BuildVillain(w.world(), o, &p);
    w.step(3);
    ASSERT_TRUE(place.hideBtn->active_self());
    if (hidden) {
      place.hide->buttonDown();
      w.step();
      ASSERT_FALSE(p.body->active_self());
    }

    ASSERT_TRUE(v.agent->warp(at + Vec3(0.0f, 0.0f, -1.5f)));  // well inside the attack distance
    w.step(100);  // 2 s
    EXPECT_EQ(v.source->is_playing(), !hidden);  // the sighting laugh
    EXPECT_EQ(v.param("attack"), !hidden);
    EXPECT_EQ(OrvellaDetection::playerDead, !hidden);
    EXPECT_EQ(p.controll->active_self(), hidden);
  }
}
