/*
 * Drives the ad components against scripted networks and checks what they leave behind: the
 * ordered list of network calls, log lines, audio state and stored settings. A test sets the
 * network's answers first, then acts, steps the world so that answers and events arrive, and
 * compares. Most tests build an AdsFixture; those about start-up, or about calls with no
 * component, set up a bare TestWorld. The components keep much of their state in statics, so the
 * tests read results through the classes as well as through objects.
 */
#include <gtest/gtest.h>

#include "ads/AppLovinAdEventListener.h"
#include "ads/ShowAds_Vek.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/SettingsStore.h"
#include "AdsFixture.h"

namespace {

using namespace engine;
using ads_test::AdsFixture;
using ads_test::Strings;
using Load = testing_support::ScriptedAdsNetwork::Load;

// Each block has its own fixture, and the first is gone before the second starts. With the banner
// flag off, no view exists and no load is logged, yet a request through the facade still makes
// one; with the flag on, the view is there without a request.
TEST(AdMobZentor, BannerFollowsBannerViewAndTheFacadeCanStillRequestOne) {
  {
    AdsFixture f(true, /*banner=*/false);
    EXPECT_EQ(AdMob_Zentor::bannerView, nullptr);
    EXPECT_EQ(f.tw.log().count("HandleAdLoaded event received."), 0);
    ShowAds_Vek& facade = f.tw.create("Facade").add_component<ShowAds_Vek>();
    facade.AdMobBanner();
    f.tw.step();
    ASSERT_NE(AdMob_Zentor::bannerView, nullptr);
    EXPECT_TRUE(AdMob_Zentor::bannerView->visible());
    EXPECT_EQ(AdMob_Zentor::bannerView->settings().position, AdPosition::Top);
  }
  {
    AdsFixture f(true, /*banner=*/true);
    ASSERT_NE(AdMob_Zentor::bannerView, nullptr);
    EXPECT_TRUE(AdMob_Zentor::bannerView->visible());
  }
}

TEST(AdMobZentor, EveryHandlerWritesItsLine) {
  struct Case {
    const char* name;
    Load load;
    bool show;
    Strings lines;
  };
  // Whole logs are compared, so an extra line or a changed order fails too. In the last case the
  // interstitial is reported loaded three times: at the start, while the first ad is on screen,
  // because showing it requests a replacement, and once more after it closes.
  const Case cases[] = {
      {"loaded", Load::Fill, false,
       {"HandleAdLoaded event received.", "HandleAdOpened event received",
        "HandleInterstitialLoaded event received."}},
      {"no fill", Load::NoFill, false,
       {"HandleFailedToReceiveAd event received with message: No fill",
        "HandleInterstitialFailedToLoad event received with message: No fill"}},
      {"shown and closed", Load::Fill, true,
       {"HandleAdLoaded event received.", "HandleAdOpened event received", "HandleInterstitialLoaded event received.",
        "HandleInterstitialOpened event received", "HandleInterstitialLoaded event received.",
        "HandleInterstitialClosed event received", "HandleInterstitialLoaded event received."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld tw;
    auto& admob = testing_support::scripted_ads(AdNetworkId::AdMob);
    // The answer and the unit ids are set before the component exists, because it requests its ads
    // when it starts.
    admob.object_load = c.load;
    AdMob_Zentor::bannerID = "b";
    AdMob_Zentor::interstitialID = "i";
    tw.create("AdMob").add_component<AdMob_Zentor>();
    // The component's start and the answers to its first loads both have to happen within these
    // steps, as the log and the readiness check below depend on them.
    tw.step(2);
    if (c.show) {
      ASSERT_TRUE(AdMob_Zentor::IsInterstitialReady());
      AdMob_Zentor::ShowInterstitial();
      // Lets the opened event arrive before the ad is closed, which fixes the order of the
      // expected lines.
      tw.step();
      admob.close();
      tw.step(2);
    }
    EXPECT_EQ(tw.log().lines(), c.lines);
  }
  {
    SCOPED_TRACE("failure message and leaving the application");
    testing_support::TestWorld tw;
    auto& admob = testing_support::scripted_ads(AdNetworkId::AdMob);
    admob.object_load = Load::Fail;
    admob.fail_message = "Network error";
    AdMob_Zentor::interstitialID = "i";
    // With no banner, the interstitial's failure is the only line expected, and it carries the
    // network's own message.
    AdsIds_Zentor::BannerView = false;
    tw.create("AdMob").add_component<AdMob_Zentor>();
    tw.step(2);
    EXPECT_EQ(tw.log().lines(), Strings{"HandleInterstitialFailedToLoad event received with message: Network error"});
  }
}

// Two requests in a row, with no step between them, replace the fixture's banner and then the
// replacement itself. Each request destroys the old object before it creates and loads the new
// one, so the call list shows that triple twice.
TEST(AdMobZentor, ReplacedBannerIsDestroyedAndSilent) {
  AdsFixture f(true, true);
  const AdObjectId first = AdMob_Zentor::bannerView->id();
  // The fixture's first banner has already logged its load; clearing here makes the count below
  // cover only the replacements.
  f.tw.log().clear();
  AdMob_Zentor::RequestBanner();
  AdMob_Zentor::RequestBanner();  // replaced before its load answered
  f.tw.step();
  EXPECT_NE(AdMob_Zentor::bannerView->id(), first);
  EXPECT_EQ(f.calls(), (Strings{"AdMob.destroy_ad(unit-banner)", "AdMob.create_banner(unit-banner)",
                                "AdMob.load_ad(unit-banner)", "AdMob.destroy_ad(unit-banner)",
                                "AdMob.create_banner(unit-banner)", "AdMob.load_ad(unit-banner)"}));
  EXPECT_EQ(f.tw.log().count("HandleAdLoaded event received."), 1) << "only the live banner speaks";
  EXPECT_EQ(f.ads().live_objects(), 2u) << "one banner and one interstitial";
}

// Showing an interstitial puts a new one in its place at once, while the shown one still has a
// closed event to deliver. It is therefore kept as retired until that handler has run. The second
// query replaces an object that is not on screen, which can be destroyed straight away, so the
// retired count stays at 1.
TEST(AdMobZentor, InterstitialReplacedOnScreenLivesUntilItsClosedHandlerRan) {
  AdsFixture f(true);
  ASSERT_TRUE(AdMob_Zentor::IsInterstitialReady());
  AdMob_Zentor::ShowInterstitial();
  EXPECT_EQ(AdMob_Zentor::RetiredInterstitials(), 1u) << "on screen: kept";
  f.tw.step();
  AdMob_Zentor::IsInterstitialReady();  // asked again while it shows: replaced again, destroyed
  EXPECT_EQ(AdMob_Zentor::RetiredInterstitials(), 1u);
  f.admob->close();
  f.tw.step();
  EXPECT_EQ(AdMob_Zentor::RetiredInterstitials(), 0u);
  EXPECT_EQ(f.tw.log().count("HandleInterstitialClosed event received"), 1);
  EXPECT_EQ(f.ads().live_objects(), 1u) << "only the newest interstitial is left";
}

// A query that answers false also starts a load and replaces the previous object. Two queries
// therefore give two loads but leave one live object, so asking often has a cost.
TEST(AdMobZentor, TwoQueriesWhileNothingIsLoadedStartTwoLoads) {
  AdsFixture f;
  EXPECT_FALSE(AdMob_Zentor::IsInterstitialReady());
  EXPECT_FALSE(AdMob_Zentor::IsInterstitialReady());
  int loads = 0;
  // The comparison yields 0 or 1, so the sum counts the matching calls.
  for (const std::string& c : f.calls()) loads += c == "AdMob.load_ad(unit-interstitial)";
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(f.ads().live_objects(), 1u);
}

// No component is created here. The network is set to fill requests, so the false answer comes
// from the missing start and not from a refused load, and the empty call log shows that nothing
// reached the network.
TEST(AdMobZentor, CallsBeforeStartAnswerNotReady) {
  testing_support::TestWorld tw;
  testing_support::scripted_ads(AdNetworkId::AdMob).object_load = Load::Fill;
  EXPECT_FALSE(AdMob_Zentor::IsInterstitialReady());
  AdMob_Zentor::ShowInterstitial();
  AdMob_Zentor::RequestBanner();
  EXPECT_EQ(Ads::get().call_log(), Strings{});
}

// One event and its expected effects. Rows that should change the volume start at the opposite
// end; rows that should leave it alone start at 0.5, so that a forced 0 or 1 would show.
struct LovinCase {
  const char* ev;
  float volume_before;
  float volume_after;
  int rewards;
  Strings calls;
  const char* a;  // stored under "a" (empty: nothing)
};

TEST(LovinVek, EventsActAsTheTableSays) {
  // A reward event counts with or without the details after "|". Events that begin an ad mute the
  // sound and load the next interstitial, events that end one restore it, and a failed load asks
  // for a rewarded interstitial again. The last row checks that an unknown event does nothing.
  const LovinCase cases[] = {
      {"REWARDAPPROVEDINFO|2.5|coins", 0.0f, 1.0f, 1, {"AppLovin.load_rewarded_interstitial()"}, "rewarded ad is called"},
      {"REWARDAPPROVEDINFO", 0.0f, 1.0f, 1, {"AppLovin.load_rewarded_interstitial()"}, "rewarded ad is called"},
      {"DISPLAYEDINTER", 1.0f, 0.0f, 0, {"AppLovin.load_interstitial()"}, ""},
      {"VIDEOBEGAN", 1.0f, 0.0f, 0, {"AppLovin.load_interstitial()"}, ""},
      {"HIDDENINTER", 0.0f, 1.0f, 0, {}, ""},
      {"VIDEOSTOPPED", 0.0f, 1.0f, 0, {}, ""},
      {"LOADEDINTER", 0.5f, 0.5f, 0, {}, ""},
      {"LOADFAILED", 0.5f, 0.5f, 0, {"AppLovin.load_rewarded_interstitial()"}, ""},
      {"SOMETHINGELSE", 0.5f, 0.5f, 0, {}, ""},
  };
  for (const LovinCase& c : cases) {
    SCOPED_TRACE(c.ev);
    AdsFixture f;
    int rewards = 0;
    // The callback is static but captures the counter of this pass, so every case has to set it
    // again.
    Lovin_Vek::RewardedAdWatched = [&] { ++rewards; };
    AudioListener::set_volume(c.volume_before);
    f.applovin->raise_event(c.ev);
    f.tw.step();
    EXPECT_EQ(AudioListener::volume(), c.volume_after);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(f.calls(), c.calls);
    EXPECT_EQ(f.tw->service<SettingsStore>().get_string("a"), c.a);
  }
}

// Without a network, display, reward and failure events must not mute, pay out, store or load. The
// hidden and stopped events still restore the volume; otherwise a connection lost during an ad
// would leave the game silent.
TEST(LovinVek, OfflineOnlyTheHiddenEventsAct) {
  AdsFixture f;
  int rewards = 0;
  Lovin_Vek::RewardedAdWatched = [&] { ++rewards; };
  f.tw->service<Network>().set_override(Reachability::NotReachable);
  AudioListener::set_volume(1.0f);
  for (const char* ev : {"DISPLAYEDINTER", "REWARDAPPROVEDINFO|1|coins", "LOADFAILED"}) f.applovin->raise_event(ev);
  f.tw.step();
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(f.calls(), Strings{});
  EXPECT_FALSE(f.tw->service<SettingsStore>().has("a"));

  for (const char* ev : {"HIDDENINTER", "VIDEOSTOPPED"}) {
    // Muted again for each event, so the second one has to restore the volume by itself.
    AudioListener::set_volume(0.0f);
    f.applovin->raise_event(ev);
    f.tw.step();
    EXPECT_EQ(AudioListener::volume(), 1.0f) << ev;
  }
}

// Of 105 failures only the first 100 start a new load, and the counter stops at 100. An event
// handled while the active scene is the menu resets the counter first and then counts itself,
// hence 1 and a single load.
TEST(LovinVek, LoadRetriesStopAtAHundredUntilAnEventInTheMenuScene) {
  AdsFixture f;
  f.lovin->MenuSceneName = 1;  // the test world has no scene: never the menu
  for (int i = 0; i < 105; ++i) f.applovin->raise_event("LOADFAILED");
  f.tw.step();
  EXPECT_EQ(f.calls().size(), 100u);
  EXPECT_EQ(f.lovin->RetryCount(), 100);

  // Removes the 100 earlier calls, so that the last check sees only the load made after the reset.
  f.ads().clear_calls();
  f.lovin->MenuSceneName = f.tw->scene_index();  // now the active scene is the menu
  f.applovin->raise_event("LOADFAILED");
  f.tw.step();
  EXPECT_EQ(f.lovin->RetryCount(), 1) << "reset before the event was handled";
  EXPECT_EQ(f.calls(), Strings{"AppLovin.load_rewarded_interstitial()"});
}

// Uses a bare world in order to see the start-up calls themselves, in order. Events are delivered
// to an object by name, so the registered receiver must be the name of the object that holds the
// component, and that object must survive scene loads to go on receiving them.
TEST(LovinVek, StartsTheSdkAndReceivesByItsObjectName) {
  testing_support::TestWorld tw;
  Lovin_Vek::sdkKey = "sdk-key";
  tw.create("AppLovin Receiver").add_component<Lovin_Vek>();
  tw.step();
  auto& applovin = testing_support::scripted_ads(AdNetworkId::AppLovin);
  EXPECT_EQ(applovin.key, "sdk-key");
  EXPECT_EQ(Ads::get().call_log(),
            (Strings{"AppLovin.initialize()", "AppLovin.load_rewarded_interstitial()",
                     "AppLovin.set_event_receiver(AppLovin Receiver)", "AppLovin.load_interstitial()"}));
  EXPECT_TRUE(tw->find("AppLovin Receiver")->survives_scene_load());
}

// The listener stores each event text unchanged, unknown ones included, but only some of them
// alter the audio pause.
TEST(AppLovinAdEventListener, StoresEveryTextAndPausesAudioWhileAnAdShows) {
  testing_support::TestWorld tw;
  GameObject& o = tw.create("Listener");
  o.add_component<AppLovinAdEventListener>();
  Ads::get().set_event_receiver(AdNetworkId::AppLovin, "Listener");
  auto& applovin = testing_support::scripted_ads(AdNetworkId::AppLovin);
  struct Case {
    const char* ev;
    bool paused;
  };
  // The world is shared by all cases, so the pause state carries over and the order matters. A
  // loaded event after a displayed one must leave the pause on, and each event that ends a pause
  // follows one that began it, except the last, which must leave sound running.
  for (Case c : {Case{"DISPLAYEDINTER", true}, Case{"LOADEDINTER", true}, Case{"HIDDENINTER", false},
                 Case{"VIDEOBEGAN", true}, Case{"REWARDAPPROVEDINFO|1|coins", false}, Case{"VIDEOBEGAN", true},
                 Case{"VIDEOSTOPPED", false}, Case{"nonsense", false}}) {
    SCOPED_TRACE(c.ev);
    applovin.raise_event(c.ev);
    tw.step();
    EXPECT_EQ(AudioListener::paused(), c.paused);
    EXPECT_EQ(tw->service<SettingsStore>().get_string("a"), c.ev);
  }
}

// Calls each facade method through a member pointer on a fresh fixture, so neither calls nor
// hidden panels leak from one row to the next.
TEST(ShowAdsVek, FacadeOperationsCallTheirNetworks) {
  struct Case {
    const char* name;
    void (ShowAds_Vek::*op)();
    Strings calls;
    bool simple, rewarded;  // panels afterwards (both start shown)
  };
  // Methods with the same network calls can differ in the panels they hide: ShowVendorRewardedAd
  // hides both, ShowRewardedAd neither. ShowVendor hides only the rewarded panel. The two Vungle
  // methods reach no network but still hide both panels.
  const Case cases[] = {
      {"AdMobInterstitial", &ShowAds_Vek::AdMobInterstitial, {"AdMob.show_ad(unit-interstitial)",
        "AdMob.create_interstitial(unit-interstitial)", "AdMob.load_ad(unit-interstitial)"}, true, true},
      {"HideAdMobBanner", &ShowAds_Vek::HideAdMobBanner, {"AdMob.hide_ad(unit-banner)"}, true, true},
      {"DestroyAdMobBanner", &ShowAds_Vek::DestroyAdMobBanner, {"AdMob.destroy_ad(unit-banner)"}, true, true},
      {"ShowAppLovin", &ShowAds_Vek::ShowAppLovin, {"AppLovin.interstitial_ready()", "AppLovin.show_interstitial()"},
       true, true},
      {"ShowAppLovinRewarded", &ShowAds_Vek::ShowAppLovinRewarded,
       {"AppLovin.rewarded_interstitial_ready()", "AppLovin.show_rewarded_interstitial()"}, false, false},
      {"ShowAppLovinBanner", &ShowAds_Vek::ShowAppLovinBanner, {"AppLovin.show_banner(Bottom)"}, true, true},
      {"HideAppLovinBanner", &ShowAds_Vek::HideAppLovinBanner, {"AppLovin.hide_banner()"}, true, true},
      {"ShowVendor", &ShowAds_Vek::ShowVendor, {"Vendor.rewarded_video_ready(video)", "Vendor.show_rewarded_video(video)"},
       true, false},
      {"ShowVendorRewardedAd", &ShowAds_Vek::ShowVendorRewardedAd,
       {"Vendor.rewarded_video_ready(rewardedVideo)", "Vendor.show_rewarded_video(rewardedVideo)"}, false, false},
      {"ShowRewardedAd", &ShowAds_Vek::ShowRewardedAd,
       {"Vendor.rewarded_video_ready(rewardedVideo)", "Vendor.show_rewarded_video(rewardedVideo)"}, true, true},
      {"ShowVungle", &ShowAds_Vek::ShowVungle, {}, false, false},
      {"VungleRewarded", &ShowAds_Vek::VungleRewarded, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsFixture f(true, true);
    // Everything is ready, so each method takes its showing path after its readiness query. It
    // also shows that ShowRewardedAd prefers the vendor: AppLovin is ready too and is not even
    // asked.
    f.vendor->video_ready = true;
    f.applovin->interstitial = true;
    f.applovin->rewarded_interstitial = true;
    GameObject& screen = f.tw.create("Screen");
    ShowAds_Vek& facade = screen.add_component<ShowAds_Vek>();
    facade.simple = f.tw.create("Simple", &screen);
    facade.rewarded = f.tw.create("Rewarded", &screen);
    (facade.*c.op)();
    EXPECT_EQ(f.calls(), c.calls);
    EXPECT_EQ(facade.simple->active_self(), c.simple);
    EXPECT_EQ(facade.rewarded->active_self(), c.rewarded);
  }
}

// Goes through three states: the vendor not ready, so AppLovin is asked and shows; neither ready,
// so only the two queries are made; and the vendor ready with a skipped video, whose result is
// logged.
TEST(ShowAdsVek, RewardedAdFallsBackToAppLovinAndLogsTheVendorResult) {
  AdsFixture f;
  ShowAds_Vek& facade = f.tw.create("Facade").add_component<ShowAds_Vek>();
  f.applovin->rewarded_interstitial = true;
  facade.ShowRewardedAd();
  EXPECT_EQ(f.calls(), (Strings{"Vendor.rewarded_video_ready(rewardedVideo)", "AppLovin.rewarded_interstitial_ready()",
                                "AppLovin.show_rewarded_interstitial()"}));
  f.ads().clear_calls();
  f.applovin->rewarded_interstitial = false;
  facade.ShowRewardedAd();  // ready nowhere: nothing
  EXPECT_EQ(f.calls().size(), 2u);

  f.vendor->video_ready = true;
  f.vendor->next_result = AdShowResult::Skipped;
  facade.ShowVendorRewardedAd();
  // The result of the video is checked after a step, since it is not expected to be logged within
  // the show call itself.
  f.tw.step();
  EXPECT_EQ(f.tw.log().count("The ad was skipped before reaching the end."), 1);
}

}  // namespace
