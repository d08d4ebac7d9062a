// The two coin stores on small panels: pack and offer counters, payouts, durability of the
// counters across a killed process, the video store's time scale and its error panel.
#include <climits>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "SelectionFixture.h"
#include "menus/StoreSelection.h"
#include "menus/WatchVideoStore.h"
#include "state/Data1.h"
#include "state/SavedKeys.h"

namespace selection_test {
namespace {

using namespace engine;

// Puts a StoreSelection on its own panel. The step at the end of build() lets the component run
// its first frame before a test reads a label, and fields changed after build() need another step
// to show.
struct CoinStore : SelectionFixture {
  StoreSelection& build() {
    GameObject& panel = object("Coin Store");
    StoreSelection& s = panel.add_component<StoreSelection>();
    s.StorePanel = panel;
    s.MainMenu = object("Main Menu", false);
    s.pack1 = text("Pack 1");
    s.pack2 = text("Pack 2");
    s.pack3 = text("Pack 3");
    s.coinsText = text("Coins");
    tw.step();
    return s;
  }
};

// With a need of 3 the counter goes 1, 2, and on the third finished video pays 200 and returns to
// 0, so the label reads "0/3" again instead of "3/3".
TEST_F(CoinStore, PackPaysOnceWhenItsVideosAreReachedAndStartsAgain) {
  vendor_video();
  StoreSelection& s = build();
  s.Videos[0] = 3;
  s.Coins[0] = 200;
  tw.step();
  EXPECT_EQ(s.pack1->text, "0/3");
  EXPECT_EQ(s.pack2->text, "0/5");
  s.FirstPackVideo();
  // A video's result comes in a later frame than the request, and the extra frame lets the label
  // follow before it is read. The single step further down is enough because no label is read
  // after it.
  tw.step(2);
  EXPECT_EQ(s.pack1->text, "1/3");
  s.FirstPackVideo();
  tw.step();
  s.FirstPackVideo();
  tw.step(2);
  EXPECT_EQ(Preferences::Instance().Coins(), 200);
  // The default of -1 tells a stored 0 from a missing key, so this proves that the reset was
  // written.
  EXPECT_EQ(store().get_int(saved_keys::k1stPack, -1), 0);
  EXPECT_EQ(store().get_int(saved_keys::kCoins), 200);
  EXPECT_EQ(s.pack1->text, "0/3");
  EXPECT_EQ(s.coinsText->text, "200");
}

// The skipped video was asked for by pack 2 and the failed one by pack 3. Later one finished video
// for pack 2 and two for pack 3 give 1 and 2, so the earlier results added nothing.
TEST_F(CoinStore, EachPackCountsOnlyFinishedVideosOfItsOwn) {
  StoreSelection& s = build();
  vendor_video(AdShowResult::Skipped);
  s.SecondPackVideo();
  tw.step();
  vendor_video(AdShowResult::Failed);
  s.ThirdPackVideo();
  tw.step();
  vendor_video();
  // Three requests in the same frame are all counted; none replaces another.
  s.SecondPackVideo();
  s.ThirdPackVideo();
  s.ThirdPackVideo();
  tw.step(2);
  EXPECT_EQ(s.pack1->text, "0/2");
  EXPECT_EQ(s.pack2->text, "1/5");
  EXPECT_EQ(s.pack3->text, "2/10");
}

// One request has to log its line once and pay 50 once. The menu starts inactive, so the checks
// after BackBtn show a real switch.
TEST_F(CoinStore, FiftyCoinVideoAndBack) {
  vendor_video();
  StoreSelection& s = build();
  s.BtnRewardedVideo();
  tw.step(2);
  EXPECT_EQ(tw.log().count("Call 3"), 1);
  EXPECT_EQ(s.coinsText->text, "50");
  s.BackBtn();
  EXPECT_TRUE(s.MainMenu->active_self());
  EXPECT_FALSE(s.StorePanel->active_self());
}

// The payout asks whether the new count equals the need, not whether it has reached it. With a
// need of 0 the counts 1, 2, 3 never match, and a stored 7 becomes 8, already past 5. Neither
// counter is reset, so both keep growing.
TEST_F(CoinStore, NeedOfZeroOrAlreadyPassedNeverPays) {
  StoreSelection& s = build();
  s.Videos = {0, 5, 10};
  for (int k = 0; k < 3; ++k) s.SuccessFirstPackVideo();
  Preferences::Instance().SecondPack(7);
  s.SuccessSecondPackVideo();
  EXPECT_EQ(Preferences::Instance().Coins(), 0);
  EXPECT_EQ(Preferences::Instance().FirstPack(), 3);
  EXPECT_EQ(Preferences::Instance().SecondPack(), 8);
}

// Puts a WatchVideoStore on a panel with four counter labels but three labels for the needs, as
// the fourth offer has none. The store and error panels start inactive, so seeing them active
// means that a click opened them.
struct VideoStore : SelectionFixture {
  WatchVideoStore& build() {
    GameObject& panel = object("Free Coins");
    WatchVideoStore& s = panel.add_component<WatchVideoStore>();
    s.videoStore = object("Video Store", false, &panel);
    s.erroPanel = object("Error", false, &panel);
    for (int k = 0; k < 4; ++k) s.watchvideoCount.push_back(text("Count " + std::to_string(k + 1)));
    for (int k = 0; k < 3; ++k) s.TotalWatchVideoText.push_back(text("Needed " + std::to_string(k + 1)));
    s.money = text("Money");
    tw.step();
    return s;
  }
};

// The counters and coins are stored before build(), since the labels are filled from them when the
// component starts. Offer 4 holds 9 and its label still stays empty.
TEST_F(VideoStore, StartWritesTheCountersNeedsAndCoins) {
  Data1::Instance().SetWatchVideo2(4);
  Data1::Instance().SetWatchVideo4(9);
  Preferences::Instance().Coins(321);
  WatchVideoStore& s = build();
  std::vector<std::string> counts, needs;
  for (auto& t : s.watchvideoCount) counts.push_back(t->text);
  for (auto& t : s.TotalWatchVideoText) needs.push_back(t->text);
  EXPECT_EQ(counts, (std::vector<std::string>{"0", "4", "0", ""}));  // offer 4's label is the layout's
  EXPECT_EQ(needs, (std::vector<std::string>{"3", "5", "8"}));
  EXPECT_EQ(s.money->text, "321");
}

// For offer 3 with a need of 3, two successes leave the count at 2 and the coins at 5; the third
// pays 4000, giving 4005, and sets the count to 0.
TEST_F(VideoStore, OffersPayTheirSumsOnTheNeededVideoAndStartAgain) {
  struct Case {
    int offer;
    int need;
    int coins;
  };
  for (const Case& c : {Case{1, 1, 1000}, Case{2, 2, 2500}, Case{3, 3, 4000}, Case{4, 2, 700}}) {
    SCOPED_TRACE(c.offer);
    tw->load_scene_now("MainMenu");
    // Reset clears the counters and coins of the round before. Starting from 5 instead of 0 shows
    // that the payout is added to the total and does not replace it.
    Preferences::Instance().Reset();
    Preferences::Instance().Coins(5);
    WatchVideoStore& s = build();
    s.numberOfvideo[static_cast<size_t>(c.offer - 1)] = c.need;
    s.reward = {1, 1, 1, 700};  // entries 0..2 play no part
    // Indexed by offer - 1, so the order must follow the offer numbers.
    void (WatchVideoStore::*success[])() = {&WatchVideoStore::Watch1Success, &WatchVideoStore::Watch2Success,
                                            &WatchVideoStore::Watch3Success, &WatchVideoStore::Watch4Success};
    // Runs one short of the need, and not at all when the need is 1.
    for (int k = 1; k < c.need; ++k) (s.*success[c.offer - 1])();
    EXPECT_EQ(WatchVideoStore::OfferCount(c.offer), c.need - 1);
    EXPECT_EQ(Preferences::Instance().Coins(), 5);
    (s.*success[c.offer - 1])();
    EXPECT_EQ(WatchVideoStore::OfferCount(c.offer), 0);
    // Holds for offer 4 too: a success writes its label although start leaves it empty.
    EXPECT_EQ(s.watchvideoCount[static_cast<size_t>(c.offer - 1)]->text, "0");
    EXPECT_EQ(Preferences::Instance().Coins(), 5 + c.coins);
    // The total is readable through both Preferences and Data1, and the two must agree after a
    // payout.
    EXPECT_EQ(Data1::Instance().GetCoins(), 5 + c.coins);
    EXPECT_EQ(s.money->text, std::to_string(5 + c.coins));
    Preferences::Instance().RateUs(1);  // another save keeps the new total
    EXPECT_EQ(store().get_int(saved_keys::kCoins), 5 + c.coins);
  }
}

// Offer 2 stops one short of its need of 2, so its count of 1 has to come back after the restart.
// Offer 3 has a need of 0 and counts to 3 without paying.
TEST_F(VideoStore, CounterSurvivesARestartAndAZeroNeedNeverPays) {
  WatchVideoStore& s = build();
  s.numberOfvideo[1] = 2;
  s.Watch2Success();
  s.numberOfvideo[2] = 0;
  for (int k = 0; k < 3; ++k) s.Watch3Success();
  tw.restart();
  EXPECT_EQ(Data1::Instance().GetWatchVideo2(), 1);
  EXPECT_EQ(Data1::Instance().GetWatchVideo3(), 3);
  EXPECT_EQ(Preferences::Instance().Coins(), 0);
}

// Runs `body` in a forked child on this test's data folder and kills the child with SIGKILL
// right after it, so that nothing but what was flushed survives.
template <class F>
void run_and_kill(testing_support::TestWorld& tw, F body) {
  tw.restart();  // let the child open the store itself
  // The child gets a copy of the whole process, including this test's world. A failed ASSERT in
  // this helper leaves only the helper, and the calling test goes on.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Expectations that fail in the child would be lost with it, so bodies only act and the parent
    // checks the stored result.
    body();
    // SIGKILL cannot be caught, so no destructor, exit handler or buffered write gets a chance to
    // save anything.
    raise(SIGKILL);
    // Reached only if raise returns. The child would then exit normally and the WIFSIGNALED check
    // in the parent would fail.
    _exit(0);
  }
  int status = 0;
  // The parent must not open the data folder again before the child is gone.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // Makes the parent read the state the child left on disk, not what it held in memory before the
  // fork.
  tw.restart();
}

// Two children run one after the other on the same data. The first leaves the count at 1; the
// second raises it to the need of 2, which pays 2500 and stores 0. The need is a field of the
// component and not stored, so each child sets it again.
TEST_F(VideoStore, KilledAppKeepsEveryCounterWrite) {
  WatchVideoStore* s = &build();
  s->numberOfvideo[1] = 2;
  run_and_kill(tw, [&] {
    // Clears the static state copied from the parent, so the child starts as a new process would
    // and loads from the store.
    statics::reset_all();
    WatchVideoStore& child = build();
    child.numberOfvideo[1] = 2;
    child.Watch2Success();
  });
  EXPECT_EQ(Data1::Instance().GetWatchVideo2(), 1);

  run_and_kill(tw, [&] {
    statics::reset_all();
    WatchVideoStore& child = build();
    child.numberOfvideo[1] = 2;
    child.Watch2Success();  // the second: pays and starts again
  });
  EXPECT_EQ(Data1::Instance().GetWatchVideo2(), 0);
  EXPECT_EQ(Preferences::Instance().Coins(), 2500);
}

// With a need of 1 a wrongly counted video would pay at once and put the count back to 0. The
// count alone could not show that, so the coins are checked as well.
TEST_F(VideoStore, OfferVideoCountsBeforeItsLogLineAndOnlyWhenFinished) {
  WatchVideoStore& s = build();
  s.numberOfvideo[0] = 1;
  for (AdShowResult r : {AdShowResult::Skipped, AdShowResult::Failed}) {
    vendor_video(r);
    s.ShowRewardedAd1();
    tw.step();
  }
  EXPECT_EQ(WatchVideoStore::OfferCount(1), 0);
  EXPECT_EQ(Preferences::Instance().Coins(), 0);
  // A total at the limit makes the payout write its clamp line, which shows the order.
  Preferences::Instance().Coins(INT_MAX - 10);
  // Cleared after the coins are set, so the log holds only what the next video writes. Adding 1000
  // to INT_MAX - 10 would overflow; the total stops at INT_MAX and the clamp line comes before the
  // success line.
  tw.log().clear();
  vendor_video();
  s.ShowRewardedAd1();
  tw.step();
  EXPECT_EQ(Preferences::Instance().Coins(), INT_MAX);
  std::vector<std::string> lines = tw.log().lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("clamped"), std::string::npos);
  EXPECT_EQ(lines[1], "The ad was successfully shown.");
}

// Only the rewarded interstitial is ready, so the request falls back to it. It is shown, but it
// does not reach the offer's success path even though a need of 1 would pay on the first count.
TEST_F(VideoStore, AppLovinFallbackMovesNoOffer) {
  testing_support::scripted_ads(AdNetworkId::AppLovin).rewarded_interstitial = true;
  WatchVideoStore& s = build();
  s.numberOfvideo[3] = 1;
  s.ShowRewardedAd4();
  tw.step(2);
  std::vector<std::string> calls = Ads::get().call_log();
  EXPECT_EQ(calls.back(), "AppLovin.show_rewarded_interstitial()");
  EXPECT_EQ(WatchVideoStore::OfferCount(4), 0);
  EXPECT_EQ(Preferences::Instance().Coins(), 0);
}

// Opening the panel sets the time scale to 0, and only the exact cancel name sets it back to 1.
TEST_F(VideoStore, PanelStopsGameTimeUntilCancel) {
  WatchVideoStore& s = build();
  s.BtnClick("BtnWatchVideoPannel");
  EXPECT_EQ(Time::time_scale(), 0.0f);
  EXPECT_TRUE(s.videoStore->active_self());
  // Names are compared exactly: wrong case, a near spelling, a number past the last offer and an
  // empty name all do nothing.
  for (const char* unknown : {"btncancel", "BtnWatchVideoPanel", "watc5", ""}) s.BtnClick(unknown);
  EXPECT_EQ(Time::time_scale(), 0.0f);
  EXPECT_TRUE(s.videoStore->active_self());
  EXPECT_EQ(Ads::get().call_log().size(), 0u);
  s.BtnClick("btnCancel");
  EXPECT_EQ(Time::time_scale(), 1.0f);
  EXPECT_FALSE(s.videoStore->active_self());
}

// The error hides itself after one second of game time, which stands still while the store is
// open. The OK button hides it at once regardless of the time scale.
TEST_F(VideoStore, OfflineErrorWaitsOnGameTime) {
  set_online(false);
  WatchVideoStore& s = build();
  s.BtnClick("BtnWatchVideoPannel");
  s.BtnClick("watc2");
  EXPECT_TRUE(s.erroPanel->active_self());
  tw.advance(5.0);
  EXPECT_TRUE(s.erroPanel->active_self());  // time scale 0 holds the wait
  s.BtnClick("btnErrorOk");
  EXPECT_FALSE(s.erroPanel->active_self());

  s.BtnClick("watc2");
  // These 3 seconds pass at time scale 0 and do not count. After the cancel the error is still up
  // at 0.9 s and gone at 1.1 s.
  tw.advance(3.0);
  s.BtnClick("btnCancel");
  tw.advance(0.9);
  EXPECT_TRUE(s.erroPanel->active_self());
  tw.advance(0.2);
  EXPECT_FALSE(s.erroPanel->active_self());
  // Offline clicks stop at the error and never reach the ad networks.
  EXPECT_EQ(Ads::get().call_log().size(), 0u);
}

// Both videos finish and log their success, yet the total stays 0. Coins come only from the direct
// call to Watch0Success, which adds 50.
TEST_F(VideoStore, OnlineWatchNamesAskForAVideoThatPaysNothingByItself) {
  set_online(true);
  vendor_video();
  WatchVideoStore& s = build();
  for (const char* name : {"watc0", "watc4"}) s.BtnClick(name);
  tw.step();
  EXPECT_FALSE(s.erroPanel->active_self());
  EXPECT_EQ(tw.log().count("The ad was successfully shown."), 2);
  EXPECT_EQ(Preferences::Instance().Coins(), 0);
  s.Watch0Success();
  EXPECT_EQ(Preferences::Instance().Coins(), 50);
}

}  // namespace
}  // namespace selection_test
