/*
 * Checks one rewarded video request from start to payout: the return value says at once what was
 * started, while the result arrives in a later frame, is logged and pays the reward only if the
 * video finished. The owner passed in decides whether a late result still counts. Vendor supplies
 * the video, and AppLovin's rewarded interstitial is used only on request.
 */
#include <gtest/gtest.h>

#include "ads/RewardedVideo.h"
#include "engine/kits/Ads.h"
#include "support/ScriptedAdsNetwork.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using testing_support::scripted_ads;

struct RewardedVideoTest : ::testing::Test {
  // The owner is a plain Behaviour; its object's name appears in the log when a result is dropped.
  RewardedVideoTest() : owner(&tw.create("Video Button").add_component<Behaviour>()) {}
  testing_support::TestWorld tw;
  Behaviour* owner;
  int rewards = 0;
};

TEST_F(RewardedVideoTest, EachResultLogsItsLineAndOnlyFinishedRewards) {
  struct Case {
    AdShowResult result;
    const char* line;
    LogLevel level;
    int rewards;
  };
  const Case cases[] = {
      {AdShowResult::Finished, "The ad was successfully shown.", LogLevel::Info, 1},
      {AdShowResult::Skipped, "The ad was skipped before reaching the end.", LogLevel::Info, 0},
      {AdShowResult::Failed, "The ad failed to be shown.", LogLevel::Error, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ad_show_result_name(c.result));
    rewards = 0;
    tw.log().clear();
    auto& vendor = scripted_ads(AdNetworkId::Vendor);
    vendor.video_ready = true;
    vendor.next_result = c.result;
    EXPECT_EQ(RewardedVideo::Request(*owner, [this] { ++rewards; }), RewardedVideoStart::Video);
    // Nothing is paid inside Request itself; the callback runs with the result, one frame later.
    EXPECT_EQ(rewards, 0);
    tw.step();
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(tw.log().count(c.level, c.line), 1);
  }
}

// Each entry records how many finished lines were logged when the reward ran. The first reward
// follows its own line and sees 1. The second precedes its line and sees only the first request's,
// so again 1; paid after the line it would see 2.
TEST_F(RewardedVideoTest, FinishedLineComesBeforeOrAfterTheReward) {
  scripted_ads(AdNetworkId::Vendor).video_ready = true;
  std::vector<std::string> order;
  auto reward = [&] { order.push_back("reward:" + std::to_string(tw.log().count(RewardedVideo::kFinishedLine))); };
  RewardedVideo::Request(*owner, reward);
  tw.step();
  RewardedVideo::Request(*owner, reward, {.rewardAfterLog = false});
  tw.step();
  EXPECT_EQ(order, (std::vector<std::string>{"reward:1", "reward:1"}));
}

// Without the option AppLovin is not even asked, though it has an ad ready, as the call log with
// its single Vendor query shows.
TEST_F(RewardedVideoTest, NotReadyDoesNothingUnlessTheFallbackIsAsked) {
  scripted_ads(AdNetworkId::AppLovin).rewarded_interstitial = true;
  EXPECT_EQ(RewardedVideo::Request(*owner, [this] { ++rewards; }), RewardedVideoStart::NothingReady);
  EXPECT_EQ(Ads::get().call_log(), (std::vector<std::string>{"Vendor.rewarded_video_ready(rewardedVideo)"}));
  EXPECT_EQ(RewardedVideo::Request(*owner, [this] { ++rewards; }, {.fallbackToRewardedInterstitial = true}),
            RewardedVideoStart::RewardedInterstitial);
  tw.step();
  EXPECT_EQ(rewards, 0) << "the rewarded interstitial pays through its event, not the callback";
  EXPECT_EQ(scripted_ads(AdNetworkId::AppLovin).shows, 1);
}

// The owner is destroyed before the result is due in three frames, and five frames run past that
// point. A dropped result neither pays nor logs the finished line, even though the video finished.
TEST_F(RewardedVideoTest, AResultForAPanelGoneIsDroppedAndLogged) {
  auto& vendor = scripted_ads(AdNetworkId::Vendor);
  vendor.video_ready = true;
  vendor.result_delay_frames = 3;  // the panel closes while the video plays
  RewardedVideo::Request(*owner, [this] { ++rewards; });
  destroy(owner->game_object());
  tw.step(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(tw.log().count_containing("dropped: \"Video Button\" is gone"), 1);
  EXPECT_EQ(tw.log().count(RewardedVideo::kFinishedLine), 0);
}

// The error does not reach the caller, who gets the same answer as when no video is ready.
TEST_F(RewardedVideoTest, AThrowingNetworkIsOnlyLogged) {
  scripted_ads(AdNetworkId::Vendor).throw_next = true;
  EXPECT_EQ(RewardedVideo::Request(*owner, [this] { ++rewards; }), RewardedVideoStart::NothingReady);
  tw.step();
  EXPECT_EQ(tw.log().errors(), 1);
}

}  // namespace
