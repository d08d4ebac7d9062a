/*
 * Follows ad calls from Ads to the network installed for each id, and results and events back to
 * the callbacks. Nothing comes back inside a call: it waits for a later frame, so each test makes
 * its calls, steps the TestWorld and only then reads what its lambdas captured. The first tests
 * drive scripted networks that answer or throw on demand. The DesktopAds fixture installs the
 * desktop network instead, where loading and showing take time that the tests must advance
 * through.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/kits/Ads.h"
#include "engine/kits/AdsDesktopNetwork.h"
#include "engine/ui/Button.h"
#include "support/ScriptedAdsNetwork.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using testing_support::scripted_ads;
using Strings = std::vector<std::string>;

TEST(Ads, CallsAreRecordedAndResultsArriveNextFrameInOrder) {
  testing_support::TestWorld tw;
  Ads& ads = Ads::get();
  auto& vendor = scripted_ads(AdNetworkId::Vendor);
  vendor.video_ready = true;
  vendor.next_result = AdShowResult::Skipped;
  Strings seen;
  ads.set_event_listener(AdNetworkId::AppLovin, [&](const std::string& ev) { seen.push_back("event " + ev); });

  ASSERT_TRUE(ads.rewarded_video_ready(AdNetworkId::Vendor, "rewardedVideo"));
  ads.show_rewarded_video(AdNetworkId::Vendor, "rewardedVideo",
                          [&](AdShowResult r) { seen.push_back(std::string("result ") + ad_show_result_name(r)); });
  // Raised on a different network than the one showing, so the order checked below is that of one
  // queue across networks.
  scripted_ads(AdNetworkId::AppLovin).raise_event("VIDEOBEGAN");
  EXPECT_FALSE(ads.interstitial_ready(AdNetworkId::AdMob));
  EXPECT_TRUE(seen.empty()) << "nothing is delivered inside the call";

  tw.step();
  EXPECT_EQ(seen, (Strings{"result Skipped", "event VIDEOBEGAN"}));
  // Questions are logged as well as shows, even when the answer is no. The raised event is absent,
  // because it comes from the network's side.
  EXPECT_EQ(ads.call_log(), (Strings{"Vendor.rewarded_video_ready(rewardedVideo)",
                                     "Vendor.show_rewarded_video(rewardedVideo)", "AdMob.interstitial_ready()"}));
}

TEST(Ads, AThrowingNetworkIsLoggedAndAnswersNotReady) {
  testing_support::TestWorld tw;
  Ads& ads = Ads::get();
  auto& applovin = scripted_ads(AdNetworkId::AppLovin);
  // Ready by its own account, so the false below can only come from the exception.
  applovin.rewarded_interstitial = true;

  applovin.throw_next = true;
  EXPECT_FALSE(ads.rewarded_interstitial_ready(AdNetworkId::AppLovin));
  // The throw is used up by one call, so it is armed again here; the last check relies on that
  // too.
  applovin.throw_next = true;
  bool called = false;
  ads.show_rewarded_video(AdNetworkId::AppLovin, "x", [&](AdShowResult) { called = true; });
  // A listener that throws is logged too, and the frame goes on.
  ads.set_event_listener(AdNetworkId::AppLovin, [](const std::string&) { throw std::runtime_error("listener"); });
  applovin.raise_event("HIDDENINTER");
  tw.step(2);

  EXPECT_FALSE(called);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "Ad call AppLovin.rewarded_interstitial_ready failed: scripted ad failure"), 1);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "Ad call AppLovin.show_rewarded_video failed: scripted ad failure"), 1);
  EXPECT_EQ(tw.log().count_containing("failed in its handler: listener"), 1);
  EXPECT_TRUE(ads.rewarded_interstitial_ready(AdNetworkId::AppLovin)) << "the next call works again";
}

TEST(Ads, ReplacedNetworkDropsWhatItHadQueued) {
  testing_support::TestWorld tw;
  Ads& ads = Ads::get();
  scripted_ads(AdNetworkId::Vendor).video_ready = true;
  int results = 0;
  ads.show_rewarded_video(AdNetworkId::Vendor, "p", [&](AdShowResult) { ++results; });
  // The result is already queued but no frame has run, so replacing the network now must discard
  // it.
  ads.install(AdNetworkId::Vendor, std::make_unique<testing_support::ScriptedAdsNetwork>());
  tw.step();
  EXPECT_EQ(results, 0);
}

// The desktop stand-in: a real-time countdown that a time scale of 0 does not hold.
struct DesktopAds : ::testing::Test {
  // Members are built before this body runs, so the world exists by the time Ads is used. The fill
  // flag is static and a later test turns it off, hence the reset for each test.
  DesktopAds() {
    DesktopAdsNetwork::fill = true;
    Ads::get().install(AdNetworkId::Vendor, std::make_unique<DesktopAdsNetwork>());
    Ads::get().initialize(AdNetworkId::Vendor, "game");
    tw->set_time_scale(0.0f);
  }
  // The cast is unchecked: it holds only while the Vendor slot keeps the network the constructor
  // installed.
  DesktopAdsNetwork& vendor() { return static_cast<DesktopAdsNetwork&>(Ads::get().network(AdNetworkId::Vendor)); }
  // Asking whether a video is ready is what starts the load, so the first answer is no. The
  // returned copy is taken before any frame can deliver the result; tests read the results member
  // after stepping.
  std::vector<AdShowResult> show_video() {
    Ads& ads = Ads::get();
    EXPECT_FALSE(ads.rewarded_video_ready(AdNetworkId::Vendor, "rewardedVideo")) << "the first question loads";
    tw.advance(DesktopAdsNetwork::kLoadSeconds + 0.1);
    EXPECT_TRUE(ads.rewarded_video_ready(AdNetworkId::Vendor, "rewardedVideo"));
    ads.show_rewarded_video(AdNetworkId::Vendor, "rewardedVideo", [this](AdShowResult r) { results.push_back(r); });
    return results;
  }
  testing_support::TestWorld tw;
  std::vector<AdShowResult> results;
};

TEST_F(DesktopAds, VideoRunsOutFinished) {
  show_video();
  tw.step();
  ASSERT_TRUE(vendor().showing());
  EXPECT_TRUE(Ads::get().showing());
  // Stops half a second short of the end; the next advance goes past it, so the two checks bracket
  // the moment the video finishes.
  tw.advance(DesktopAdsNetwork::kShowSeconds - 0.5);
  EXPECT_TRUE(results.empty());
  tw.advance(1.0);
  EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Finished});
  EXPECT_FALSE(vendor().showing());
  EXPECT_FALSE(Ads::get().rewarded_video_ready(AdNetworkId::Vendor, "rewardedVideo")) << "a shown video reloads";
}

TEST_F(DesktopAds, EscapeSkipsAndIsConsumed) {
  show_video();
  tw.step();
  Input& input = tw->service<Input>();
  input.press_key(Key::Escape);
  tw.step();
  EXPECT_FALSE(Input::back_pressed()) << "the overlay took the back press";
  // The skip's result is queued like any other, so it gets one more frame to arrive.
  tw.step();
  EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Skipped});
  EXPECT_FALSE(vendor().showing());
}

TEST_F(DesktopAds, SkipButtonSurvivesASceneLoad) {
  // The scene builds nothing, so an overlay found after the load must have outlived the old scene.
  World::register_scene("AdsTestEmpty", 90, [](World&) {});
  show_video();
  tw.step();
  tw->load_scene("AdsTestEmpty");
  tw.step(2);
  ASSERT_TRUE(vendor().showing());
  ASSERT_NE(vendor().overlay().button(), nullptr);
  vendor().overlay().button()->click();
  tw.step(2);
  EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Skipped});
  // The registry is static and would otherwise carry this scene into later tests.
  World::clear_scene_registry();
}

TEST_F(DesktopAds, NothingLoadedFailsAndNoFillIsNeverReady) {
  // No load and no readiness question came first, so there is nothing to show. The callback still
  // runs, with Failed, on the next frame.
  Ads::get().show_rewarded_video(AdNetworkId::Vendor, "rewardedVideo", [this](AdShowResult r) { results.push_back(r); });
  tw.step();
  EXPECT_EQ(results, std::vector<AdShowResult>{AdShowResult::Failed});

  DesktopAdsNetwork::fill = false;
  Ads::get().load_interstitial(AdNetworkId::Vendor);
  tw.advance(3.0);
  EXPECT_FALSE(Ads::get().interstitial_ready(AdNetworkId::Vendor));
  EXPECT_FALSE(Ads::get().rewarded_video_ready(AdNetworkId::Vendor, "rewardedVideo"));
}

TEST_F(DesktopAds, RewardedInterstitialPostsItsEvents) {
  Ads& ads = Ads::get();
  // The fixture only fills the Vendor slot, so AppLovin needs a desktop network of its own.
  ads.install(AdNetworkId::AppLovin, std::make_unique<DesktopAdsNetwork>());
  ads.initialize(AdNetworkId::AppLovin, "sdk-key");
  Strings events;
  ads.set_event_listener(AdNetworkId::AppLovin, [&](const std::string& e) { events.push_back(e); });
  ads.load_rewarded_interstitial(AdNetworkId::AppLovin);
  tw.advance(DesktopAdsNetwork::kLoadSeconds + 0.1);
  ASSERT_TRUE(ads.rewarded_interstitial_ready(AdNetworkId::AppLovin));
  // No callback is passed: the outcome is seen only through the listener, with the reward between
  // the begin and stop events.
  ads.show_rewarded_interstitial(AdNetworkId::AppLovin);
  tw.advance(DesktopAdsNetwork::kShowSeconds + 0.2);
  EXPECT_EQ(events, (Strings{"VIDEOBEGAN", "REWARDAPPROVEDINFO|1|coins", "VIDEOSTOPPED"}));
}

}  // namespace
