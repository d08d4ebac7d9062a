/*
 * Tests ad objects, the handles game code uses to load and show one ad, against two kinds of
 * network. The scripted network ends loads and closes ads on command, which isolates event order,
 * error handling and lifetime. The desktop network simulates real behaviour with a load delay, an
 * overlay and banner strips. Calls go from a handle through the shared Ads service to the
 * installed network, and events come back on a later world step, never inside the call. Destroying
 * a handle silences it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/kits/AdObjects.h"
#include "engine/kits/Ads.h"
#include "engine/kits/AdsDesktopNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "support/ScriptedAdsNetwork.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using Strings = std::vector<std::string>;
using Load = testing_support::ScriptedAdsNetwork::Load;

// Records every event of an ad object as a text.
void record(AdObject& ad, Strings& out) {
  // The handlers hold the vector by reference, so it must still exist whenever an event is
  // delivered.
  AdObjectHandlers& h = ad.handlers();
  h.loaded = [&out] { out.push_back("loaded"); };
  h.failed_to_load = [&out](const std::string& m) { out.push_back("failed: " + m); };
  h.opening = [&out] { out.push_back("opening"); };
  h.closed = [&out] { out.push_back("closed"); };
  h.leaving_application = [&out] { out.push_back("left"); };
}

TEST(AdObjects, ScriptedLoadsEndAsScriptedAndEventsComeNextFrame) {
  struct Case {
    Load load;
    Strings events;
    bool loaded;
  };
  // No fill and failure both arrive as failed_to_load and differ only in the message.
  for (const Case& c : {Case{Load::Fill, {"loaded"}, true}, Case{Load::NoFill, {"failed: No fill"}, false},
                        Case{Load::Fail, {"failed: scripted failure"}, false}}) {
    testing_support::TestWorld tw;
    auto& admob = testing_support::scripted_ads(AdNetworkId::AdMob);
    // The outcome must be set before load() is called for the network to follow it.
    admob.object_load = c.load;
    AdInterstitial ad(AdNetworkId::AdMob, "unit");
    Strings events;
    record(ad, events);
    ad.load({.test_devices = {"device"}});
    EXPECT_TRUE(events.empty()) << "nothing inside the call";
    tw.step();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(ad.is_loaded(), c.loaded);
  }
}

TEST(AdObjects, ShownInterstitialOpensAndClosesAndADestroyedOneIsSilent) {
  testing_support::TestWorld tw;
  auto& admob = testing_support::scripted_ads(AdNetworkId::AdMob);
  admob.object_load = Load::Fill;
  Strings events;
  auto ad = std::make_unique<AdInterstitial>(AdNetworkId::AdMob, "unit");
  record(*ad, events);
  ad->load({});
  tw.step();
  ad->show();
  // The state flips inside show(), while the "opening" event waits for the next step. Code that
  // polls and code that listens therefore see the change at different times.
  EXPECT_TRUE(ad->showing());
  EXPECT_FALSE(ad->is_loaded()) << "a shown ad is used up";
  tw.step();
  admob.close();
  tw.step();
  EXPECT_EQ(events, (Strings{"loaded", "opening", "closed"}));
  EXPECT_FALSE(ad->showing());

  ad->load({});
  // The load would have filled, so a fourth event in the list would mean that a destroyed handle
  // still received its result.
  ad.reset();  // destroyed with a load under way
  tw.step();
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(Ads::get().live_objects(), 0u);
  // Destroying the handle also tells the network to free its ad.
  EXPECT_EQ(Ads::get().call_log().back(), "AdMob.destroy_ad(unit)");
}

TEST(AdObjects, HandleOutlivingItsWorldDoesNothing) {
  std::unique_ptr<AdBanner> kept;
  {
    testing_support::TestWorld tw;
    kept = std::make_unique<AdBanner>(AdNetworkId::AdMob, "unit", AdSize::Banner, AdPosition::Top);
  }
  // The world and its ads are gone, yet the handle is still alive, as in an object that outlives
  // shutdown. These calls must do nothing instead of reaching for the old service.
  kept->load({});
  kept->show();
  kept->destroy();
  EXPECT_TRUE(kept->destroyed());
}

TEST(AdObjects, ThrowingNetworkIsLoggedOrRaisedInsideARaiseScope) {
  testing_support::TestWorld tw;
  auto& admob = testing_support::scripted_ads(AdNetworkId::AdMob);
  AdInterstitial ad(AdNetworkId::AdMob, "unit");
  admob.throw_next = true;
  ad.load({});
  // By default an exception from the network stops at the Ads service and becomes a log entry, so
  // the game code calling load() carries on.
  EXPECT_EQ(tw.log().count_containing("Ad call AdMob.load_ad failed: scripted ad failure"), 1);

  admob.throw_next = true;
  // While this object lives, the same failure is thrown to the caller. The error count stays at 1,
  // left over from the first call.
  Ads::RaiseScope raise(Ads::get());
  EXPECT_THROW(ad.load({}), std::runtime_error);
  EXPECT_EQ(tw.log().errors(), 1) << "raised, not logged";
}

TEST(AdObjects, NamedReceiverGetsEventsOnEveryReceiverComponent) {
  struct Receiver : Behaviour, AdEventReceiver {
    // Has to be set before the first event arrives, as the handler dereferences it unchecked.
    Strings* seen;
    void on_ad_event(AdNetworkId from, const std::string& ev) override {
      seen->push_back(std::string(ad_network_name(from)) + " " + ev);
    }
  };
  testing_support::TestWorld tw;
  Strings seen;
  GameObject& o = tw.create("Receiver");
  o.add_component<Receiver>().seen = &seen;
  o.add_component<Receiver>().seen = &seen;
  Ads& ads = Ads::get();
  auto& applovin = testing_support::scripted_ads(AdNetworkId::AppLovin);
  // Dropped, not queued: naming a receiver afterwards does not bring it back.
  applovin.raise_event("early");  // no receiver yet
  tw.step();
  ads.set_event_receiver(AdNetworkId::AppLovin, "Receiver");
  applovin.raise_event("DISPLAYEDINTER");
  tw.step();
  o.set_active(false);  // inactive objects are not found
  applovin.raise_event("HIDDENINTER");
  tw.step();
  // One delivered event gives two entries because both components on the object receive it. The
  // early event and the one sent while inactive leave none.
  EXPECT_EQ(seen, (Strings{"AppLovin DISPLAYEDINTER", "AppLovin DISPLAYEDINTER"}));
}

// The desktop stand-in with filling networks: loads after a real-time delay, the overlay for
// interstitials, strips for banners.
struct DesktopObjects : ::testing::Test {
  DesktopObjects() {
    // A static switch, so it also applies to networks that tests install later.
    DesktopAdsNetwork::fill = true;
    Ads::get().install(AdNetworkId::AdMob, std::make_unique<DesktopAdsNetwork>());
    // Loads count real time and still finish, while anything here that waited on game time would
    // hang.
    tw->set_time_scale(0.0f);  // placements run on paused screens
  }
  // Looks the network up on every call, because a test may have installed a new one since. The
  // cast holds only while a DesktopAdsNetwork is installed.
  DesktopAdsNetwork& admob() { return static_cast<DesktopAdsNetwork&>(Ads::get().network(AdNetworkId::AdMob)); }
  testing_support::TestWorld tw;
  Strings events;
};

TEST_F(DesktopObjects, EmptyIdsAndAnUninitialisedSdkNeverFill) {
  struct Case {
    const char* name;
    const char* key;
    const char* unit;
  };
  for (Case c : {Case{"not started", nullptr, "unit"}, Case{"empty key", "", "unit"}, Case{"empty unit", "app", ""}}) {
    SCOPED_TRACE(c.name);
    // A fresh network per row, so the initialisation of an earlier row cannot carry over.
    Ads::get().install(AdNetworkId::AdMob, std::make_unique<DesktopAdsNetwork>());
    // A null key means initialize() is never called, which is a different case from calling it
    // with an empty key.
    if (c.key) Ads::get().initialize(AdNetworkId::AdMob, c.key);
    events.clear();
    AdInterstitial ad(AdNetworkId::AdMob, c.unit);
    record(ad, events);
    ad.load({});
    tw.advance(DesktopAdsNetwork::kLoadSeconds + 0.1);
    EXPECT_EQ(events, Strings{"failed: No fill"});
    EXPECT_FALSE(admob().interstitial_ready());
  }
}

TEST_F(DesktopObjects, InterstitialOverlayIsClosedByItsButton) {
  Ads::get().initialize(AdNetworkId::AdMob, "app");
  AdInterstitial ad(AdNetworkId::AdMob, "unit");
  record(ad, events);
  ad.load({});
  // Stops 0.2 s short of the load delay; the next advance of 0.4 s ends 0.2 s past it.
  tw.advance(DesktopAdsNetwork::kLoadSeconds - 0.2);
  EXPECT_TRUE(events.empty());
  tw.advance(0.4);
  ASSERT_EQ(events, Strings{"loaded"});
  ad.show();
  tw.step();
  ASSERT_TRUE(admob().showing());
  GameObject* overlay = admob().overlay().root();
  ASSERT_NE(overlay, nullptr);
  // A scene change during the ad must not remove the overlay, or its close button would be lost
  // with it.
  EXPECT_TRUE(overlay->survives_scene_load());
  admob().overlay().button()->click();
  tw.step(2);
  EXPECT_EQ(events, (Strings{"loaded", "opening", "closed"}));
  EXPECT_FALSE(Ads::get().showing());
}

TEST_F(DesktopObjects, EscapeClosesTheInterstitialAndDestroyingItClosesSilently) {
  Ads::get().initialize(AdNetworkId::AdMob, "app");
  {
    AdInterstitial ad(AdNetworkId::AdMob, "unit");
    record(ad, events);
    ad.load({});
    tw.advance(DesktopAdsNetwork::kLoadSeconds + 0.1);
    ad.show();
    tw.step();
    // The world's own input drives this, so the overlay reacts to the back key as well as to its
    // button.
    tw->service<Input>().press_key(Key::Escape);
    tw.step(2);
    EXPECT_EQ(events, (Strings{"loaded", "opening", "closed"}));
  }
  events.clear();
  auto ad = std::make_unique<AdInterstitial>(AdNetworkId::AdMob, "unit");
  record(*ad, events);
  ad->load({});
  tw.advance(DesktopAdsNetwork::kLoadSeconds + 0.1);
  ad->show();
  tw.step();
  ASSERT_TRUE(admob().showing());
  // Destroying the handle takes the overlay down too, but no "closed" event follows, since its
  // owner is gone.
  ad.reset();
  tw.step();
  EXPECT_FALSE(admob().showing());
  EXPECT_EQ(events, (Strings{"loaded", "opening"}));
}

TEST_F(DesktopObjects, BannersShowAStripThatTakesNoInput) {
  Ads& ads = Ads::get();
  ads.initialize(AdNetworkId::AdMob, "app");
  AdBanner banner(AdNetworkId::AdMob, "unit", AdSize::Banner, AdPosition::Top);
  banner.load({});
  tw.advance(DesktopAdsNetwork::kLoadSeconds + 0.1);
  // The banner appears as soon as it has loaded, without a call to show().
  EXPECT_TRUE(banner.visible());
  GameObject* strip = tw->find("Ad Banner");
  ASSERT_NE(strip, nullptr);
  // Raycasts must pass through the strip, or it would swallow clicks meant for the game's
  // interface below.
  for (Graphic* g : strip->get_components_in_children<Graphic>()) EXPECT_FALSE(g->raycast_target);
  banner.hide();
  // The flag changes at once, but the strip object is only gone after the next step.
  EXPECT_FALSE(banner.visible());
  tw.step();
  EXPECT_EQ(tw->find("Ad Banner"), nullptr);
  // Brings the loaded banner back without another load.
  banner.show();
  tw.step();
  EXPECT_NE(tw->find("Ad Banner"), nullptr);
  EXPECT_FALSE(Ads::get().showing()) << "a banner does not hold the game";

  ads.install(AdNetworkId::AppLovin, std::make_unique<DesktopAdsNetwork>());
  ads.initialize(AdNetworkId::AppLovin, "key");
  // Uses the service's own banner calls instead of an AdBanner handle. Here the state changes
  // immediately, with no load delay to wait for.
  ads.show_banner(AdNetworkId::AppLovin, AdPosition::Bottom);
  auto& applovin = static_cast<DesktopAdsNetwork&>(ads.network(AdNetworkId::AppLovin));
  EXPECT_TRUE(applovin.banner_shown());
  ads.hide_banner(AdNetworkId::AppLovin);
  EXPECT_FALSE(applovin.banner_shown());
}

}  // namespace
