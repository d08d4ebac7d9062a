/*
 * Checks how the ad configuration component hands its values on: the ids, banner settings and keys
 * go to the adapters' static fields and to the Vendor network, while the network order and
 * BannerView come from remote settings. The component reads those settings as it starts, so each
 * test has them fetched or cached, and the reachability set, before creating it.
 */
#include <gtest/gtest.h>

#include "ads/AdMob_Zentor.h"
#include "ads/AdsIds_Zentor.h"
#include "ads/Lovin_Vek.h"
#include "engine/kits/Ads.h"
#include "engine/platform/Network.h"
#include "engine/platform/RemoteSettings.h"
#include "support/ScriptedAdsNetwork.h"
#include "support/TestHttpServer.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// Builds a configured component whose static results can be read on return, without running a
// frame.
AdsIds_Zentor& make_ids(testing_support::TestWorld& tw) {
  GameObject& o = tw.create("Ads Ids");
  // Held until the function returns, so the component starts up with the fields assigned below
  // already in place.
  auto scope = tw->build_scope();
  AdsIds_Zentor& ids = o.add_component<AdsIds_Zentor>();
  ids.bannerPosition = BannerPosition::BottomLeft;
  ids.bannerSize = BannerSize::Leaderboard;
  ids.adAppId = "app";
  ids.adMobBanner = "banner";
  ids.adMobInterstitial = "inter";
  ids.applovinSdkKey = "key";
  ids.vendorAdsId = "game";
  return ids;
}

TEST(AdsIdsZentor, RemoteOrderAndBannerViewWhenReachableElseTheDefaults) {
  testing_support::TestHttpServer server;
  server.serve("/ads.json",
               R"({"AdPriority0": 3, "AdPriority1": 2, "AdPriority2": 1, "AdPriority3": 0, "BannerView": false})");
  testing_support::TestWorld tw;
  Network& net = tw->service<Network>();
  net.set_override(Reachability::ReachableViaCarrier);
  RemoteSettings& remote = tw->service<RemoteSettings>();
  remote.fetch(server.url("/ads.json"));
  // Without a finished fetch the component would fall back to its defaults, so the test stops here
  // on failure.
  ASSERT_TRUE(testing_support::pump_until(tw, [&] { return remote.fetched(); }));

  // Each served value differs from its default: 3, 2, 1, 0 against 0, 1, 2, 3, and false against
  // true.
  make_ids(tw);
  EXPECT_EQ((std::vector<int>{AdsIds_Zentor::AdPriority0, AdsIds_Zentor::AdPriority1, AdsIds_Zentor::AdPriority2,
                              AdsIds_Zentor::AdPriority3}),
            (std::vector<int>{3, 2, 1, 0}));
  EXPECT_FALSE(AdsIds_Zentor::BannerView);
  EXPECT_EQ(AdMob_Zentor::interstitialID, "inter");
  EXPECT_EQ(AdMob_Zentor::bannerID, "banner");
  EXPECT_EQ(AdMob_Zentor::appId, "app");
  EXPECT_EQ(AdMob_Zentor::bannerPosition, BannerPosition::BottomLeft);
  EXPECT_EQ(AdMob_Zentor::bannerSize, BannerSize::Leaderboard);
  EXPECT_EQ(Lovin_Vek::sdkKey, "key");
  EXPECT_EQ(testing_support::scripted_ads(AdNetworkId::Vendor).key, "game");

  // No network: the defaults are written, whatever the cache says.
  net.set_override(Reachability::NotReachable);
  // A second component writes the same statics again. They still held the remote values, so
  // finding 0 to 3 proves the defaults were written and not merely left over.
  make_ids(tw);
  EXPECT_EQ((std::vector<int>{AdsIds_Zentor::AdPriority0, AdsIds_Zentor::AdPriority1, AdsIds_Zentor::AdPriority2,
                              AdsIds_Zentor::AdPriority3}),
            (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(AdsIds_Zentor::BannerView);
}

// Nothing is fetched after the restart, so the 2 can only come from the stored copy. The
// wrong-typed key falls back alone and does not spoil its neighbour.
TEST(AdsIdsZentor, CachedOrderOfAnEarlierRunIsReadAtStart) {
  testing_support::TestHttpServer server;
  server.serve("/ads.json", R"({"AdPriority0": 2, "AdPriority1": "oops"})");
  testing_support::TestWorld tw;
  RemoteSettings& remote = tw->service<RemoteSettings>();
  remote.fetch(server.url("/ads.json"));
  ASSERT_TRUE(testing_support::pump_until(tw, [&] { return remote.fetched(); }));
  tw.restart();
  tw->service<Network>().set_override(Reachability::ReachableViaLocalArea);
  make_ids(tw);
  EXPECT_EQ(AdsIds_Zentor::AdPriority0, 2);
  EXPECT_EQ(AdsIds_Zentor::AdPriority1, 1) << "a wrong-typed key gives the default";
  EXPECT_EQ(tw.log().count_containing("\"AdPriority1\" is not an integer"), 1);
}

}  // namespace
