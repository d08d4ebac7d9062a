/*
 * Runs the ad set-up and the panels' ad placements inside loaded scenes, using scripted or desktop
 * networks so that no live ad service is needed. Reachability and ping overrides steer the
 * connectivity probe, and a test lets the probe finish before it checks what was shown. The
 * AdScenes tests use a small boot scene and the ads test scene; the later ones load the game's own
 * scenes, starting with Splash because the ad set-up is made there. Results are read from show
 * counts, Ads::showing() and AdsIds_Zentor::adsCount. The scene registry is static, so it is
 * cleared after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdMob_Zentor.h"
#include "ads/AdsCaller_Zentor.h"
#include "ads/AdsIds_Zentor.h"
#include "ads/AppLovinAdEventListener.h"
#include "ads/CheckInternetConnectivity_Orra.h"
#include "ads/Lovin_Vek.h"
#include "engine/kits/Ads.h"
#include "menus/Data.h"
#include "menus/ItemSelectionMain.h"
#include "engine/kits/AdsDesktopNetwork.h"
#include "engine/input/Input.h"
#include "engine/platform/Network.h"
#include "engine/platform/Ping.h"
#include "game/flow/GameManager.h"
#include "engine/ui/Button.h"
#include "scenes/AdBootstrap.h"
#include "scenes/AdPlacement.h"
#include "scenes/AdSettings.h"
#include "scenes/AdsTestScene.h"
#include "scenes/Scenes.h"
#include "support/ScriptedAdsNetwork.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using Strings = std::vector<std::string>;

// This scene holds only the ad bootstrap, so a test can load the set-up without the test scene's
// panels and their placements.
constexpr const char* kBootScene = "Ad Boot Test";

struct AdScenes : ::testing::Test {
  AdScenes() {
    World::register_scene(scenes::kAdsTestSceneName, scenes::kAdsTestBuildIndex, scenes::build_ads_test_scene);
    World::register_scene(kBootScene, 1, [](World& w) { scenes::add_ad_bootstrap(w); });
    // Reachability and ping are both overridden, so the probe's result does not depend on the
    // connection of the machine running the test.
    tw->service<Network>().set_override(Reachability::ReachableViaLocalArea);
    Ping::set_script(Ping::Script{2, 20, false});
  }
  ~AdScenes() override { World::clear_scene_registry(); }

  void click(const std::string& name) {
    GameObject* o = tw->find(name);
    // A failed assertion leaves this helper only, so the calling test goes on after a missing
    // button; the name in the message tells which click it was.
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->get_component<Button>()->click()) << name;
  }
  void finish_probe() {
    // Gives up after 200 steps without reporting it, so a probe that is still busy shows up in the
    // caller's next checks. The null test covers a call made before the bootstrap has run.
    tw.step_until([] { return CheckInternetConnectivity_Orra::_instance && !CheckInternetConnectivity_Orra::_instance->Busy(); },
                  200);
  }

  testing_support::TestWorld tw;
};

TEST_F(AdScenes, BootstrapIsMadeOnceAndHandsTheSettingsOver) {
  // The settings are filled in before the first load, because the bootstrap passes them on when it
  // is made.
  scenes::AdSettings& s = scenes::ad_settings();
  s.adMobInterstitial = "inter";
  s.applovinSdkKey = "key";
  s.pingTarget = "127.0.0.1";
  s.testDeviceId = "device";
  tw->load_scene_now(kBootScene);
  tw.step();
  // The boot scene is loaded again and then the test scene, so a set-up made more than once would
  // give a count above 1 below.
  tw->load_scene(kBootScene);
  tw.step(2);
  tw->load_scene(scenes::kAdsTestSceneName);
  tw.step(2);
  EXPECT_EQ(tw->find_objects_of_type<AdMob_Zentor>().size(), 1u);
  EXPECT_EQ(tw->find_objects_of_type<CheckInternetConnectivity_Orra>().size(), 1u);
  EXPECT_EQ(AdMob_Zentor::interstitialID, "inter");
  EXPECT_EQ(AdMob_Zentor::testDeviceId, "device");
  EXPECT_EQ(Lovin_Vek::sdkKey, "key");
  EXPECT_EQ(CheckInternetConnectivity_Orra::_instance->pingTarget, "127.0.0.1");
  EXPECT_EQ(AdMob_Zentor::adPosition, AdPosition::Top) << "the banner sits at the top";
  // The receiver is registered by object name, so it has to match the name of the manager object.
  EXPECT_EQ(Ads::get().event_receiver(AdNetworkId::AppLovin), scenes::kAdsManagerName);
}

TEST_F(AdScenes, SecondListenerLivesOnlyAsLongAsTheTestScene) {
  tw->load_scene_now(scenes::kAdsTestSceneName);
  tw.step();
  // This pointer is used again after the scene change, which works only because the manager
  // outlives the scene that was loaded first.
  GameObject* manager = tw->find(scenes::kAdsManagerName);
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(manager->get_component<AppLovinAdEventListener>(), nullptr);
  tw->load_scene(kBootScene);
  tw.step(2);
  // Only the extra listener goes with the scene; Lovin_Vek on the same object has to stay.
  EXPECT_EQ(manager->get_component<AppLovinAdEventListener>(), nullptr);
  EXPECT_NE(manager->get_component<Lovin_Vek>(), nullptr);
}

TEST_F(AdScenes, PlacementHelperAddsTheCallerAndALoadingPanelThatGoesInRealTime) {
  tw->load_scene_now(kBootScene);
  GameObject& panel = tw.create("Pause Panel");
  // The panel is hidden before the placement is added, so the placement does not run until the
  // panel is shown further down.
  panel.set_active(false);
  AdsCaller_Zentor* caller;
  {
    auto scope = tw->build_scope();
    caller = &scenes::add_ad_placement(panel, AdLocation::Pause);
  }
  ASSERT_TRUE(caller->AdloadP);
  // A Ref turns false once its object is destroyed, which the checks below rely on; a plain
  // pointer would dangle.
  Ref<GameObject> loading = caller->AdloadP;
  EXPECT_EQ(loading->transform().parent()->game_object().name(), "Pause Panel");
  // With game time stopped, the loading panel can only go away if its delay is counted in real
  // time.
  tw->set_time_scale(0.0f);
  tw.step(5);
  EXPECT_TRUE(loading) << "hidden with its panel: stays";
  testing_support::scripted_ads(AdNetworkId::Vendor).video_ready = true;
  panel.set_active(true);
  // There is no separate wait for the probe, so these 0.35 s have to cover both the probe and the
  // loading panel.
  tw.advance(0.35);
  EXPECT_FALSE(loading);
  EXPECT_EQ(testing_support::scripted_ads(AdNetworkId::Vendor).shows, 1);
}

TEST_F(AdScenes, TestSceneButtonsShowPlacementPanels) {
  tw->load_scene_now(scenes::kAdsTestSceneName);
  tw.step(2);
  auto& vendor = testing_support::scripted_ads(AdNetworkId::Vendor);
  vendor.video_ready = true;
  click("Pause");
  EXPECT_TRUE(tw->find("Pause Panel"));
  // A hidden panel is not found by name, so a null result here means that it is not on show.
  EXPECT_FALSE(tw->find("In Game Panel"));
  finish_probe();
  EXPECT_EQ(vendor.shows, 1);
  click("Back");
  EXPECT_TRUE(tw->find("In Game Panel"));
  EXPECT_FALSE(tw->find("Pause Panel"));

  click("Game over");
  finish_probe();
  EXPECT_EQ(vendor.shows, 2);
  // The pause ad raised the show count but not adsCount: main menu, pause and game end together
  // leave it at 2.
  EXPECT_EQ(AdsIds_Zentor::adsCount, 2) << "the main-menu panel's first placement, then the game end";

  click("Selection");
  finish_probe();
  EXPECT_TRUE(tw->find("Selection Panel"));
  EXPECT_FALSE(tw->find("Main Menu Panel"));
  EXPECT_EQ(AdsIds_Zentor::adsCount, 3);
}

// The app's defaults: desktop networks, empty ids, no ping target. Every placement runs and no
// ad appears; the desktop networks are the engine's own and send nothing.
TEST_F(AdScenes, DefaultsShowNoAd) {
  // Removes the fixture's script, which would otherwise still answer for the probe.
  Ping::set_script(std::nullopt);
  for (int i = 0; i < kAdNetworkCount; ++i)
    Ads::get().install(static_cast<AdNetworkId>(i), std::make_unique<DesktopAdsNetwork>());
  DesktopAdsNetwork::fill = true;  // even where the desktop networks would fill
  tw->load_scene_now(scenes::kAdsTestSceneName);
  // The order matters, since a button must be on show to be clicked: each Back returns to the
  // panel that holds the next button.
  for (const char* b : {"Pause", "Back", "Game over", "Back", "Success", "Back", "Selection", "Main menu"}) {
    click(b);
    finish_probe();
    // Leaves time for a late ad to appear, so that the check does not pass merely because it came
    // too early.
    tw.advance(2.0);
    EXPECT_FALSE(Ads::get().showing()) << b;
  }
  for (const char* b : {"AdMob interstitial", "AppLovin", "Vendor video", "Rewarded video", "AppLovin banner"}) {
    click(b);
    tw.advance(2.0);
    EXPECT_FALSE(Ads::get().showing()) << b;
  }
  // The banner is checked by itself because a visible banner does not make showing() true, as the
  // demo settings test shows.
  EXPECT_EQ(tw->find("Ad Banner"), nullptr);
}

TEST_F(AdScenes, DemoSettingsFillEveryNetworkWithOverlays) {
  for (int i = 0; i < kAdNetworkCount; ++i)
    Ads::get().install(static_cast<AdNetworkId>(i), std::make_unique<DesktopAdsNetwork>());
  // Has to come before the scene is loaded, because the bootstrap reads the settings when it is
  // made.
  scenes::use_demo_ads();
  tw->load_scene_now(scenes::kAdsTestSceneName);
  tw.advance(10.0);
  EXPECT_NE(tw->find("Ad Banner"), nullptr) << "the AdMob banner at the top";
  EXPECT_FALSE(Ads::get().showing()) << "loaded ads wait for a placement: the kit never shows by itself";
  click("Selection");
  finish_probe();
  tw.step();
  ASSERT_TRUE(Ads::get().showing()) << "the AdMob interstitial covers the screen";
  // The cast is valid only because the loop above installed a DesktopAdsNetwork under every id.
  auto& admob = static_cast<DesktopAdsNetwork&>(Ads::get().network(AdNetworkId::AdMob));
  admob.overlay().button()->click();
  tw.step(2);
  EXPECT_FALSE(Ads::get().showing());
}

}  // namespace

namespace {

using namespace engine;

// The game's own scenes: the ad set-up is made once by the splash, and the menu's panels carry
// the placements of their places.
TEST(AdMenuScenes, SplashMakesTheSetUpAndTheMenuPanelsCarryTheirPlacements) {
  testing_support::TestWorld tw;
  scenes::register_all();
  tw->service<Network>().set_override(Reachability::ReachableViaLocalArea);
  Ping::set_script(Ping::Script{2, 20, false});
  tw->load_scene_now("Splash");
  tw.step();
  ASSERT_NE(tw->find(scenes::kAdsManagerName), nullptr);
  tw->load_scene("MainMenu");
  tw.step(2);
  // The menu is loaded a second time, as on a return to it, to show that the set-up is not made
  // again.
  tw->load_scene("MainMenu");
  tw.step(2);
  EXPECT_EQ(tw->find_objects_of_type<AdMob_Zentor>().size(), 1u);

  std::map<std::string, AdLocation> placed;
  // The argument takes in inactive objects; without it the hidden panels' placements would be
  // missing from the map.
  for (AdsCaller_Zentor* c : tw->find_objects_of_type<AdsCaller_Zentor>(true)) {
    placed[c->name()] = c->adLocation;
    // On the visible panel the loading panel may already have gone, so only hidden panels are
    // required to have one.
    EXPECT_TRUE(c->AdloadP || c->game_object().active_in_hierarchy()) << c->name() << " has its loading panel";
  }
  EXPECT_EQ(placed, (std::map<std::string, AdLocation>{{"Main Menu Panel", AdLocation::MainMenu},
                                                        {"Mode Panel", AdLocation::Selection},
                                                        {"Level Selection Panel", AdLocation::Selection},
                                                        {"Character Selection Panel", AdLocation::Selection}}));
  tw.step_until([] { return !CheckInternetConnectivity_Orra::_instance->Busy(); }, 200);
  EXPECT_EQ(AdsIds_Zentor::adsCount, 1) << "the main menu's first placement of the run";

  // An AppLovin rewarded video asked for by the character screen pays through Data.
  ItemSelectionMain* hidden = tw->find_object_of_type<ItemSelectionMain>(true);
  ASSERT_NE(hidden, nullptr);
  hidden->game_object().set_active(true);
  tw.step();
  ItemSelectionMain* screen = ItemSelectionMain::Instance.get();
  ASSERT_NE(screen, nullptr);
  // Selects the entry that the reward unlocks: with 2, checkplayerunlockbyvideo[2] is expected to
  // turn true.
  Data::value = 2;
  testing_support::scripted_ads(AdNetworkId::AppLovin).raise_event("REWARDAPPROVEDINFO|1|coins");
  tw.step();
  EXPECT_TRUE(screen->checkplayerunlockbyvideo[2]);
  World::clear_scene_registry();
}

}  // namespace

namespace {

using namespace engine;

// The house: the pause panel and both end panels carry placements; a pause shows an ad on the
// paused screen, and resuming before the probe answers shows none.
TEST(AdGamePlayScene, PauseAndEndPanelsCarryPlacements) {
  testing_support::TestWorld tw;
  scenes::register_all();
  tw->service<Network>().set_override(Reachability::ReachableViaLocalArea);
  Ping::set_script(Ping::Script{3, 20, false});
  tw->load_scene_now("Splash");
  tw.step();
  tw->load_scene("GamePlay");
  tw.step(2);

  std::map<std::string, AdLocation> placed;
  for (AdsCaller_Zentor* c : tw->find_objects_of_type<AdsCaller_Zentor>(true)) placed[c->name()] = c->adLocation;
  EXPECT_EQ(placed, (std::map<std::string, AdLocation>{{"PausePanel", AdLocation::Pause},
                                                        {"GameOver", AdLocation::GameEnd},
                                                        {"LevelComplete", AdLocation::GameEnd}}));

  GameManager* gm = tw->find_object_of_type<GameManager>();
  ASSERT_NE(gm, nullptr);
  auto& vendor = testing_support::scripted_ads(AdNetworkId::Vendor);
  vendor.video_ready = true;
  gm->btn_pause();
  tw.step();
  gm->btn_resume();  // back to play within the probe
  // The second pause below shows an ad within the same ten frames, so a count of 0 here means that
  // resuming stopped the placement.
  tw.step(10);
  EXPECT_EQ(vendor.shows, 0);

  gm->btn_pause();
  tw.step(10);
  // Game time stands still here, so the probe and the ad must both run without it.
  EXPECT_EQ(tw->time_scale(), 0.0f);
  EXPECT_EQ(vendor.shows, 1) << "the pause placement's fixed fallback";
  EXPECT_EQ(AdsIds_Zentor::adsCount, 0);
  World::clear_scene_registry();
}

}  // namespace

namespace {

using namespace engine;

// Esc on an ad over the pause panel closes the ad only: the game stays paused.
TEST(AdGamePlayScene, EscapeClosesThePauseAdAndTheGameStaysPaused) {
  testing_support::TestWorld tw;
  scenes::register_all();
  tw->service<Network>().set_override(Reachability::ReachableViaLocalArea);
  Ping::set_script(Ping::Script{2, 20, false});
  tw->load_scene_now("Splash");
  tw.step();
  tw->load_scene("GamePlay");
  tw.step(2);
  Ads& ads = Ads::get();
  ads.install(AdNetworkId::Vendor, std::make_unique<DesktopAdsNetwork>());
  DesktopAdsNetwork::fill = true;
  // The network was swapped after Splash had made the set-up, so the new one is initialised here
  // by hand.
  ads.initialize(AdNetworkId::Vendor, "game");
  ads.rewarded_video_ready(AdNetworkId::Vendor, kVendorDefaultPlacement);  // starts its load
  // Goes just past the load time, so the video is ready before the pause asks for it.
  tw.advance(DesktopAdsNetwork::kLoadSeconds + 0.1);

  GameManager* gm = tw->find_object_of_type<GameManager>();
  ASSERT_NE(gm, nullptr);
  gm->btn_pause();
  tw.step_until([] { return Ads::get().showing(); }, 30);
  ASSERT_TRUE(ads.showing());
  GameObject* pause = tw->find("PausePanel");
  ASSERT_NE(pause, nullptr);
  // One key press must be used up by the ad; if it also resumed the game, the panel and time scale
  // checks below would fail.
  tw->service<Input>().press_key(Key::Escape);  // closes the ad
  tw.step(3);
  EXPECT_FALSE(ads.showing());
  EXPECT_TRUE(pause->active_in_hierarchy()) << "still paused";
  EXPECT_EQ(tw->time_scale(), 0.0f);
  World::clear_scene_registry();
}

}  // namespace
