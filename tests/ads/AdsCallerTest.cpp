/*
 * Drives ad placements end to end against scripted networks: a hidden panel is shown, the
 * connectivity probe answers, and the placement then picks networks. Each test compares what is
 * left behind: the ordered call log, the show counts, the static adsCount and the saved AdsShow.
 * Scripted states and static values are set after the fixture is built, because building it writes
 * the network order, and before the panel is shown, because showing it starts the probe. Tests
 * that need to act during a probe activate the panel themselves instead of calling the fixture's
 * show().
 */
#include <gtest/gtest.h>

#include "ads/DestroyAdsLoadPannel.h"
#include "engine/platform/SettingsStore.h"
#include "AdsFixture.h"

namespace {

using namespace engine;
using ads_test::AdsFixture;
using ads_test::Strings;
using Load = testing_support::ScriptedAdsNetwork::Load;

// The calls logged when AdMob is asked with no interstitial loaded: the old object is dropped, a
// new one created and its load started.
const Strings kAdMobRequest = {"AdMob.destroy_ad(unit-interstitial)", "AdMob.create_interstitial(unit-interstitial)",
                               "AdMob.load_ad(unit-interstitial)"};

// Keeps order and duplicates, so passing a list twice stands for a request made twice.
Strings concat(std::initializer_list<Strings> parts) {
  Strings out;
  for (const Strings& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Traces the counters from 0. A main menu at 0 only raises adsCount to 1; at 1 it shows an ad and
// leaves the count alone. A selection shows and adds one, so selection then main menu gives two
// shows and a count of 1. AdsShow reads 1 after two game ends while adsCount reads 2, so it is no
// running total.
TEST(AdsCaller, EachLocationMovesTheCountersByItsRule) {
  struct Case {
    const char* name;
    std::vector<AdLocation> shown;  // placements shown one after the other (fresh components)
    int admob_shows;
    int adsCount;
    int adsShow;  // saved "AdsShow" afterwards (0: never written)
  };
  const Case cases[] = {
      {"first main menu of a run shows nothing, the second shows AdMob",
       {AdLocation::MainMenu, AdLocation::MainMenu}, 1, 1, 0},
      {"a selection first lets the first main menu show", {AdLocation::Selection, AdLocation::MainMenu}, 2, 1, 0},
      {"pause never moves adsCount", {AdLocation::Pause, AdLocation::Pause, AdLocation::MainMenu}, 2, 1, 0},
      {"game end writes AdsShow and adds one", {AdLocation::GameEnd, AdLocation::GameEnd}, 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsFixture f(/*admob_fill=*/true);
    for (AdLocation at : c.shown) {
      f.show(f.placement(at));
      f.tw.step();         // the shown ad opens; the next interstitial loads
      f.admob->close();    // the player closes it
      f.tw.step();
    }
    EXPECT_EQ(f.admob->shows, c.admob_shows);
    EXPECT_EQ(AdsIds_Zentor::adsCount, c.adsCount);
    EXPECT_EQ(f.tw->service<SettingsStore>().get_int("AdsShow", 0), c.adsShow);
  }
}

// The fixture's AdMob loads do not fill by default, so the whole pass fails, yet the game end rule
// still moves both counters.
TEST(AdsCaller, GameEndWithNothingLoadedShowsNothingButCounts) {
  AdsFixture f;
  AdsCaller_Zentor& end = f.placement(AdLocation::GameEnd);
  f.show(end);
  EXPECT_EQ(f.admob->shows + f.vendor->shows + f.applovin->shows, 0);
  EXPECT_EQ(AdsIds_Zentor::adsCount, 1);
  EXPECT_EQ(f.tw->service<SettingsStore>().get_int("AdsShow", 0), 1);
}

// Default order 0, 1, 2, 3: steps 0 and 1 both reach AdMob, 2 reaches Vendor and 3 AppLovin, hence
// two AdMob requests in the log. Each step without a show raises Count by one, up to 4.
TEST(AdsCaller, DefaultOrderWalkTriesEachNetworkOnceAndStopsAtFour) {
  AdsFixture f;
  AdsCaller_Zentor& end = f.placement(AdLocation::GameEnd);
  f.show(end);
  EXPECT_EQ(f.calls(), concat({kAdMobRequest, kAdMobRequest,
                               {"Vendor.rewarded_video_ready(video)", "AppLovin.interstitial_ready()",
                                "AppLovin.load_interstitial()"}}));
  EXPECT_EQ(end.Count(), 4);

  // The same component again: the pass starts at 4 and tries nothing.
  f.hide(end);
  // Leaves only the second showing in the log. Count belongs to the component and outlives hiding,
  // while adsCount moves again although nothing is tried.
  f.ads().clear_calls();
  f.show(end);
  EXPECT_EQ(f.calls(), Strings{});
  EXPECT_EQ(end.Count(), 4);
  EXPECT_EQ(AdsIds_Zentor::adsCount, 2);

  // Offline, the AdMob step still runs and a loaded interstitial shows and resets the count.
  f.admob->object_load = Load::Fill;
  // Called for its effect, with the result dropped: it requests a new load, which now fills, and
  // the next frame lets that load answer.
  AdMob_Zentor::IsInterstitialReady();
  f.tw.step();
  f.hide(end);
  Ping::set_script(Ping::Script{0, 0, true});
  f.show(end);
  EXPECT_EQ(f.admob->shows, 1);
  EXPECT_EQ(end.Count(), 0);
}

// A number may repeat, and a number that names no step ends the pass without being counted: {0, 7,
// 2, 3} asks AdMob, stops at 7 with Count 1 and never gets to 2 or 3.
TEST(AdsCaller, RemoteOrdersAreWalkedAsWritten) {
  struct Case {
    int order[4];
    Strings calls;
    int count;
  };
  const Strings vendor = {"Vendor.rewarded_video_ready(video)"};
  const Case cases[] = {
      {{2, 2, 2, 2}, concat({vendor, vendor, vendor, vendor}), 4},
      {{0, 7, 2, 3}, kAdMobRequest, 1},
      {{3, 9, 0, 0}, {"AppLovin.interstitial_ready()", "AppLovin.load_interstitial()"}, 1},
  };
  for (const Case& c : cases) {
    // Packs the order into one number for the failure message, so {3, 9, 0, 0} reads 3900 and {0,
    // 7, 2, 3} reads 723.
    SCOPED_TRACE(c.order[0] * 1000 + c.order[1] * 100 + c.order[2] * 10 + c.order[3]);
    AdsFixture f;
    AdsIds_Zentor::AdPriority0 = c.order[0];
    AdsIds_Zentor::AdPriority1 = c.order[1];
    AdsIds_Zentor::AdPriority2 = c.order[2];
    AdsIds_Zentor::AdPriority3 = c.order[3];
    AdsCaller_Zentor& end = f.placement(AdLocation::GameEnd);
    f.show(end);
    EXPECT_EQ(f.calls(), c.calls);
    EXPECT_EQ(end.Count(), c.count);
  }
}

// Two AdMob steps fail before Vendor is ready at the third. The show ends the pass, so AppLovin is
// missing from the log, and Count goes back to 0 instead of staying at 2.
TEST(AdsCaller, PassShowsTheFirstReadyNetworkAndResetsCount) {
  AdsFixture f;
  f.vendor->video_ready = true;
  AdsCaller_Zentor& end = f.placement(AdLocation::GameEnd);
  f.show(end);
  EXPECT_EQ(f.vendor->shows, 1);
  EXPECT_EQ(end.Count(), 0);
  EXPECT_EQ(f.calls(), concat({kAdMobRequest, kAdMobRequest,
                               {"Vendor.rewarded_video_ready(video)", "Vendor.show_rewarded_video(video)"}}));
}

// The pause placement ignores the priority order and asks Vendor, AppLovin, then AdMob. An
// AppLovin that is not ready is told to load for a later time, and an AdMob show is followed at
// once by a request for the next interstitial.
TEST(AdsCaller, PauseFallbackTakesTheFirstReadyOfThree) {
  struct Case {
    const char* name;
    bool vendor, applovin, admob;
    Strings tail;  // calls after the probe
  };
  const Case cases[] = {
      {"vendor", true, true, true, {"Vendor.rewarded_video_ready(video)", "Vendor.show_rewarded_video(video)"}},
      {"applovin", false, true, true,
       {"Vendor.rewarded_video_ready(video)", "AppLovin.interstitial_ready()", "AppLovin.show_interstitial()"}},
      {"admob", false, false, true,
       {"Vendor.rewarded_video_ready(video)", "AppLovin.interstitial_ready()", "AppLovin.load_interstitial()",
        "AdMob.show_ad(unit-interstitial)", "AdMob.create_interstitial(unit-interstitial)",
        "AdMob.load_ad(unit-interstitial)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AdMob's fill has to be chosen at construction, since its first load answers there; the other
    // two flags are set afterwards, before the panel is shown.
    AdsFixture f(c.admob);
    f.vendor->video_ready = c.vendor;
    f.applovin->interstitial = c.applovin;
    f.show(f.placement(AdLocation::Pause));
    EXPECT_EQ(f.calls(), c.tail);
    EXPECT_EQ(AdsIds_Zentor::adsCount, 0);
  }
}

// With no network at all the probe is not even started and no location rule runs, so every counter
// stays put. A reachable device whose ping fails is a different case, tested next.
TEST(AdsCaller, UnreachableDeviceTriesNothing) {
  AdsFixture f(true);
  f.tw->service<Network>().set_override(Reachability::NotReachable);
  for (AdLocation at : {AdLocation::MainMenu, AdLocation::Selection, AdLocation::Pause, AdLocation::GameEnd})
    f.show(f.placement(at));
  EXPECT_EQ(f.calls(), Strings{});
  EXPECT_FALSE(f.checker->Busy());
  EXPECT_EQ(AdsIds_Zentor::adsCount, 0);
}

// The main menu shows an ad here even at adsCount 0, where an online answer would show none: the
// offline step bypasses the location rules and leaves their counter alone.
TEST(AdsCaller, OfflineProbeRunsTheAdMobStepAtEveryLocation) {
  for (AdLocation at : {AdLocation::MainMenu, AdLocation::Pause, AdLocation::Selection}) {
    SCOPED_TRACE(AdLocationName(at));
    AdsFixture f(true);
    Ping::set_script(Ping::Script{0, 0, true});
    AdsCaller_Zentor& p = f.placement(at);
    f.show(p);
    EXPECT_EQ(f.admob->shows, 1);
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(AdsIds_Zentor::adsCount, 0) << "the rule of the location did not run";
  }
}

// The checker takes one request at a time and drops the other. Starting at 1, one selection gives
// 2; a second answer would give 3.
TEST(AdsCaller, ASecondPlacementDuringAProbeGetsNoAnswer) {
  AdsFixture f(true);
  AdsIds_Zentor::adsCount = 1;
  AdsCaller_Zentor& a = f.placement(AdLocation::Selection, "A");
  AdsCaller_Zentor& b = f.placement(AdLocation::Selection, "B");
  a.game_object().set_active(true);
  b.game_object().set_active(true);
  f.finish_probe();
  // Extra frames give a late answer for the second panel the chance to show up.
  f.tw.step(3);
  EXPECT_EQ(f.admob->shows, 1);
  EXPECT_EQ(AdsIds_Zentor::adsCount, 2) << "only the first placement counted";
}

// An interstitial is loaded in both parts, so an empty call log means the answer was dropped, not
// that there was nothing to show.
TEST(AdsCaller, AnswerForAHiddenOrGonePanelIsDropped) {
  {
    SCOPED_TRACE("pause, then resume within the probe");
    AdsFixture f(true);
    AdsCaller_Zentor& pause = f.placement(AdLocation::Pause);
    pause.game_object().set_active(true);
    f.tw.step();
    f.hide(pause);
    f.finish_probe();
    EXPECT_EQ(f.admob->shows, 0);
    EXPECT_EQ(f.calls(), Strings{});
  }
  {
    SCOPED_TRACE("the panel destroyed within the probe");
    AdsFixture f(true);
    // Four frames of ping keep the probe open when the panel is destroyed after one. The reference
    // to the placement must not be used from then on.
    Ping::set_script(Ping::Script{4, 20, false});
    AdsCaller_Zentor& end = f.placement(AdLocation::GameEnd);
    end.game_object().set_active(true);
    f.tw.step();
    f.tw->destroy(end.game_object());
    f.finish_probe();
    EXPECT_EQ(f.calls(), Strings{});
    EXPECT_EQ(AdsIds_Zentor::adsCount, 0);
    EXPECT_FALSE(f.checker->Busy()) << "the checker is free for the next placement";
  }
}

// Priority 2 comes first so that Vendor, which is set to throw, is the first network asked. The
// error stops the walk but not the game end rule that follows it.
TEST(AdsCaller, ErrorInsideThePassDestroysTheLoadingPanelAndCountersStillMove) {
  AdsFixture f;
  f.vendor->throw_next = true;
  AdsIds_Zentor::AdPriority0 = 2;
  AdsCaller_Zentor& end = f.placement(AdLocation::GameEnd);
  // A Ref turns false once its object is gone, so it can be tested after the destruction.
  Ref<GameObject> loading = end.AdloadP;
  f.show(end);
  f.tw.step();
  EXPECT_FALSE(loading) << "the loading panel is destroyed";
  EXPECT_EQ(f.tw.log().count(LogLevel::Error, "scripted ad failure"), 1);
  EXPECT_EQ(f.calls(), Strings{"Vendor.rewarded_video_ready(video)"}) << "the pass ended at the error";
  EXPECT_EQ(AdsIds_Zentor::adsCount, 1);
  EXPECT_EQ(f.tw->service<SettingsStore>().get_int("AdsShow", 0), 1);
}

// Calls the steps directly, with no probe and the panel still hidden. An error in AdCallMnager is
// logged bare and takes the loading panel with it; one in ShowGameEndAd is logged with the
// "Exception: " prefix.
TEST(AdsCaller, StepsBoundToButtonsCatchTheirOwnErrors) {
  AdsFixture f;
  AdsCaller_Zentor& end = f.placement(AdLocation::GameEnd);
  Ref<GameObject> loading = end.AdloadP;
  f.applovin->throw_next = true;
  EXPECT_NO_THROW(end.AdCallMnager(3));
  f.tw.step();
  EXPECT_FALSE(loading);
  EXPECT_EQ(f.tw.log().count(LogLevel::Error, "scripted ad failure"), 1);
  f.admob->throw_next = true;
  EXPECT_NO_THROW(end.ShowGameEndAd());
  EXPECT_EQ(f.tw.log().count(LogLevel::Error, "Exception: scripted ad failure"), 1);
}

// AppLovin throws when asked, before AdMob's turn, so the loaded AdMob interstitial stays unshown:
// an error ends the fallback instead of moving on to the next network.
TEST(AdsCaller, ErrorInsideAFixedPlacementIsLoggedAsAnException) {
  AdsFixture f(true);
  f.applovin->throw_next = true;
  AdsCaller_Zentor& pause = f.placement(AdLocation::Pause);
  Ref<GameObject> loading = pause.AdloadP;
  f.show(pause);
  EXPECT_EQ(f.tw.log().count(LogLevel::Error, "Exception: scripted ad failure"), 1);
  EXPECT_TRUE(loading) << "only a pass destroys the loading panel";
  EXPECT_EQ(f.admob->shows, 0);

  f.admob->throw_next = true;  // the selection rule counts even when its show fails
  f.show(f.placement(AdLocation::Selection));
  EXPECT_EQ(f.tw.log().count(LogLevel::Error, "Exception: scripted ad failure"), 2);
  EXPECT_EQ(AdsIds_Zentor::adsCount, 1);
}

TEST(AdsCaller, WithoutACheckerOneErrorAndNothingShown) {
  AdsFixture f(true);
  f.tw->destroy(f.checker->game_object());
  f.tw.step();
  // At 1 the main menu would show an ad, so its absence is due to the missing checker alone.
  AdsIds_Zentor::adsCount = 1;
  AdsCaller_Zentor& menu = f.placement(AdLocation::MainMenu);
  // The fixture's show() is avoided because it reads the checker, which has been destroyed. The
  // five frames below prove that the error is logged once and not per frame.
  menu.game_object().set_active(true);
  f.tw.step(5);
  EXPECT_EQ(f.tw.log().count_containing("no connectivity checker"), 1);
  EXPECT_EQ(f.admob->shows, 0);
}

// The main menu is due to show, with adsCount at 1 and an ad loaded, but its panel goes with the
// old scene. The probe can still be waited for because the checker's object survives the load.
TEST(AdsCaller, SceneLoadDuringTheProbeShowsNothing) {
  World::register_scene("Ad Test Empty", 40, [](World&) {});
  AdsFixture f(true);
  AdsIds_Zentor::adsCount = 1;
  f.placement(AdLocation::MainMenu).game_object().set_active(true);
  f.tw.step();
  f.tw->load_scene("Ad Test Empty");
  f.tw.step();
  f.finish_probe();
  f.tw.step(2);
  EXPECT_EQ(f.admob->shows, 0);
  EXPECT_TRUE(CheckInternetConnectivity_Orra::_instance) << "the checker survived the load";
}

// The limit is bracketed: the panel is there at 0.25 s and gone at 0.35 s. Under a time scale of 0
// a timer on scaled time would never end.
TEST(DestroyAdsLoadPannel, RemovesItsPanelAfterAThirdOfASecondOfRealTime) {
  testing_support::TestWorld tw;
  GameObject& panel = tw.create("Loading");
  panel.add_component<DestroyAdsLoadPannel>();
  Ref<GameObject> alive(panel);
  tw->set_time_scale(0.0f);  // shown on a paused screen
  tw.advance(0.25);
  EXPECT_TRUE(alive);
  tw.advance(0.1);
  EXPECT_FALSE(alive);
}

}  // namespace
