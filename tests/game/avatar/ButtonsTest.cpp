#include <gtest/gtest.h>

#include <string>

#include "AvatarScene.h"
#include "engine/render/Light.h"
#include "game/avatar/AimSensitivity.h"
#include "game/avatar/SeeObjects.h"
#include "game/avatar/dropObjects.h"
#include "game/avatar/flashLight.h"
#include "game/avatar/playerCrawl.h"
#include "game/interaction/Detection.h"

using namespace engine;
using namespace avatar_test;
using testing_support::TestWorld;

// The request buttons reach the Detection on their handHolder, which need not be the scene's
// Detection::Instance: each click sets exactly its own flag there and nothing on the instance.
TEST(RequestButtonsTest, EachClickSetsItsOneFlagOnTheHoldersDetection) {
  TestWorld tw;
  Hud hud(tw);
  GameObject& holder = tw.create("Hand holder");
  Detection& held = holder.add_component<Detection>();
  held.set_enabled(false);  // its frame step would serve the requests; only the flags are looked at
  GameObject& scene_player = tw.create("Scene player");
  Detection& instance = scene_player.add_component<Detection>();
  instance.set_enabled(false);
  ASSERT_EQ(Detection::Instance.get(), &instance);

  Button& drop = hud.AddButton("Drop", {200.0f, 600.0f});
  Button& pick = hud.AddButton("Pick up", {400.0f, 600.0f});
  Button& stairs = hud.AddButton("Stairs", {600.0f, 600.0f});
  GameObject& buttons = tw.create("Buttons");
  dropObjects& d = buttons.add_component<dropObjects>();
  d.handHolder = holder;
  d.btn1 = drop;
  SeeObjects& s = buttons.add_component<SeeObjects>();
  s.handHolder = holder;
  s.PickUpButton = pick;
  s.UpStairButton = stairs;
  tw.step();  // start binds the clicks

  struct Row {
    const char* name;
    Button* button;
    bool Detection::*flag;
  } rows[] = {{"drop", &drop, &Detection::dropObject},
              {"pick up", &pick, &Detection::pickUp},
              {"stairs", &stairs, &Detection::upstairs}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (Detection* det : {&held, &instance}) det->dropObject = det->pickUp = det->upstairs = false;
    hud.Click(*r.button);
    for (const Row& other : rows) {
      EXPECT_EQ(held.*other.flag, other.flag == r.flag) << other.name;
      EXPECT_FALSE(instance.*other.flag) << other.name;
    }
  }
  EXPECT_EQ(tw.log().errors(), 0);

  // A holder without a Detection: one line per button component, no request anywhere.
  GameObject& empty = tw.create("Empty holder");
  d.handHolder = empty;
  s.handHolder = empty;
  for (Row& r : rows) hud.Click(*r.button);
  hud.Click(drop);
  EXPECT_EQ(tw.log().count_containing("dropObjects on 'Buttons': handHolder has no Detection"), 1);
  EXPECT_EQ(tw.log().count_containing("SeeObjects on 'Buttons': handHolder has no Detection"), 1);
  EXPECT_FALSE(instance.dropObject || instance.pickUp || instance.upstairs);
}

// Crouch clicks toggle 0.7 / 1.5 with the button's pictures; standUp gives 2.76, and the kit's
// next move lifts the grown capsule out of the floor.
TEST(PlayerCrawlTest, ClicksToggleTheHeightAndStandUpGoesToFullHeight) {
  TestWorld tw;
  Floor(tw);
  KitPlayer player(tw);
  Hud hud(tw);
  Button& crouch = hud.AddButton("Crouch", {1100.0f, 500.0f});
  Image& picture = *crouch.game_object().get_component<Image>();
  GameObject& owner = tw.create("Crouch control");
  playerCrawl& c = owner.add_component<playerCrawl>();
  c.player = *player.object;
  c.standTexture = Sprite::solid(Vec4(1.0f));
  c.crouchTexture = Sprite::solid(Vec4(0.5f));
  c.button = picture;
  c.btn1 = crouch;
  tw.step(30);  // start; the player lands

  struct Expect {
    float height;
    bool crouched;
  } after_clicks[] = {{0.7f, true}, {1.5f, false}, {0.7f, true}, {1.5f, false}};
  for (const Expect& e : after_clicks) {
    hud.Click(crouch);
    EXPECT_FLOAT_EQ(player.controller->height(), e.height);
    EXPECT_EQ(c.PlayerHukarSig, e.crouched);
    EXPECT_EQ(picture.sprite, e.crouched ? c.crouchTexture : c.standTexture);
    tw.step(40);  // falls to the floor or rises out of it
    EXPECT_NEAR(player.Foot(), 0.0f, 0.05f);
  }

  hud.Click(crouch);
  tw.step(40);
  ASSERT_TRUE(c.PlayerHukarSig);
  c.standUp();
  EXPECT_FLOAT_EQ(player.controller->height(), 2.76f);
  EXPECT_FALSE(c.PlayerHukarSig);
  EXPECT_EQ(picture.sprite, c.standTexture);
  EXPECT_LT(player.Foot(), -0.5f);  // the capsule grew about its centre, into the floor
  tw.step();
  EXPECT_GT(player.Foot(), -0.01f);
  EXPECT_LT(player.Foot(), 0.05f);
  EXPECT_EQ(tw.log().errors(), 0);

  // Without a controller on the player: one line, nothing changes.
  c.player = owner;
  c.TaskOnClick();
  c.standUp();
  EXPECT_FLOAT_EQ(player.controller->height(), 2.76f);
  EXPECT_FALSE(c.PlayerHukarSig);
  EXPECT_EQ(tw.log().count_containing("playerCrawl on 'Crouch control': the player has no CharacterController"), 1);
}

TEST(AimSensitivityTest, TheSliderReachesTheKitEveryFrame) {
  TestWorld tw;
  Hud hud(tw);
  KitPlayer player(tw);
  UiRect& r = ui_element(*hud.canvas, "Sensitivity");
  Slider& slider = r.game_object().add_component<Slider>();
  slider.set_range(0.1f, 3.0f);
  AimSensitivity& aim = tw.create("Options").add_component<AimSensitivity>();
  aim.slideAimSense = slider;
  slider.set_value(0.35f);
  tw.step();
  EXPECT_FLOAT_EQ(player.kit->aim_sensitivity, 0.35f);
  slider.set_value(2.0f);
  tw.step();
  EXPECT_FLOAT_EQ(player.kit->aim_sensitivity, 2.0f);

  // The change handler logs its argument in short form and copies the slider's value at once.
  slider.set_value_without_notify(1.25f);
  aim.MainVolumeControl(0.5f);
  EXPECT_FLOAT_EQ(player.kit->aim_sensitivity, 1.25f);
  aim.MainVolumeControl(1.0f);
  EXPECT_EQ(tw.log().count("vol is: 0.5"), 1);
  EXPECT_EQ(tw.log().count("vol is: 1"), 1);
  const struct {
    float value;
    const char* text;
  } texts[] = {{0.35f, "0.35"}, {2.5f, "2.5"}, {-0.25f, "-0.25"}, {100.0f, "100"}, {0.1f, "0.1"}};
  for (const auto& t : texts) EXPECT_EQ(AimSensitivity::ShortText(t.value), t.text);

  // A character switched off with the hidden player is no fault; no slider, or no character in
  // the scene at all, is one line each, and nothing is written.
  player.object->set_active(false);
  tw.step(5);
  EXPECT_EQ(tw.log().errors(), 0);
  player.object->set_active(true);
  aim.slideAimSense = {};
  player.kit->aim_sensitivity = 0.8f;
  tw.step(5);
  EXPECT_FLOAT_EQ(player.kit->aim_sensitivity, 0.8f);
  EXPECT_EQ(tw.log().count_containing("AimSensitivity on 'Options': slideAimSense is not set"), 1);
  aim.slideAimSense = slider;
  destroy(*player.kit);
  tw.step(5);
  EXPECT_EQ(tw.log().count_containing("AimSensitivity on 'Options': the scene has no first-person character"), 1);
  EXPECT_EQ(tw.log().errors(), 2);
}

TEST(FlashLightTest, TheFKeyTogglesTheLightAndNoLightIsNoFault) {
  TestWorld tw;
  Input& input = tw->service<Input>();
  GameObject& torch = tw.create("Flashlight");
  Light& light = torch.add_component<Light>(LightType::Spot);
  flashLight& f = torch.add_component<flashLight>();
  tw.step();
  EXPECT_EQ(f.fL.get(), &light);
  for (bool expected : {false, true, false}) {
    input.press_key(Key::F);
    tw.step();
    EXPECT_EQ(light.enabled(), expected);
    tw.step(3);  // held or not, only the press counts
    EXPECT_EQ(light.enabled(), expected);
  }
  input.press_key(Key::G);
  tw.step();
  EXPECT_FALSE(light.enabled());

  GameObject& bare = tw.create("Bare");
  bare.add_component<flashLight>();
  tw.step();
  for (int i = 0; i < 3; ++i) {
    input.press_key(Key::F);
    tw.step(2);
  }
  EXPECT_EQ(tw.log().count_containing("flashLight on 'Bare': no Light on the object"), 1);
}
