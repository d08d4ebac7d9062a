// The character screen on a small panel: open and closed characters, buying, browsing,
// video unlocks for one visit, and the Data entry point.
#include <climits>

#include "SelectionFixture.h"
#include "engine/audio/AudioSynth.h"
#include "menus/Data.h"
#include "menus/ItemSelectionMain.h"
#include "state/SavedKeys.h"

namespace selection_test {
namespace {

using namespace engine;

// Five characters, numbered 0 to 4, with a price each. Character 0 costs nothing and has no video
// button, so the button of character k sits at index k - 1 in WatchVideoButtons while the
// portraits, prices and names use k itself.
struct CharacterScreen : SelectionFixture {
  ItemSelectionMain& build() {
    GameObject& panel = object("Characters");
    ItemSelectionMain& s = panel.add_component<ItemSelectionMain>();
    s.Itemselection = panel;
    s.MainMenu = object("Main Menu", false);
    // Portraits start inactive, so any that is visible was switched on by the screen.
    for (int k = 0; k < 5; ++k) s.ItemsList.push_back(object("Portrait " + std::to_string(k), false, &panel));
    s.PricesList = {0, 500, 1000, 2000, 3000};
    s.btnUnloack = object("Unlock", true, &panel);
    s.btnPlay = object("Play", true, &panel);
    s.priceImg = object("Price Badge", true, &panel);
    s.noMoney = object("No Money", false, &panel);
    s.LockImage = object("Lock", true, &panel);
    for (int k = 1; k <= 4; ++k) s.WatchVideoButtons.push_back(object("Video " + std::to_string(k), true, &panel));
    s.TotalCoins = text("Coins");
    s.Price = text("Price");
    s.SelectedText = text("Selected");
    s.playername = {"Orvella", "Thadrek", "Nun", "Zombi", "Clown"};
    // Both click sounds share one silent clip, so that the buttons have something to play.
    s.BtnClickClip = s.buttonClicksound = synth::silence("Click", 0.05f);
    tw.step();
    return s;
  }
  // "play" when the play button shows and the price and unlock do not, "price N" for the
  // opposite, else "mixed".
  static std::string state(const ItemSelectionMain& s) {
    bool play = s.btnPlay->active_self(), price = s.priceImg->active_self(), unlock = s.btnUnloack->active_self();
    if (play && !price && !unlock) return "play";
    if (!play && price && unlock) return "price " + s.Price->text;
    return "mixed";
  }
  // Adds up each portrait's own active flag; browsing has to keep this at exactly 1.
  static int visible_portraits(const ItemSelectionMain& s) {
    int n = 0;
    for (const auto& p : s.ItemsList) n += p->active_self();
    return n;
  }
};

// Selecting a closed character still shows it and stores its number, and Btnplay then logs that
// number even though the character was not unlocked.
TEST_F(CharacterScreen, FreshStoreOpensOnlyCharacterZeroAndSavesEveryChoice) {
  ItemSelectionMain& s = build();
  EXPECT_EQ(ItemSelectionMain::Instance.get(), &s);
  EXPECT_TRUE(s.ItemsList[0]->active_self());
  s.BtnSelectPlayerClick(0);
  EXPECT_EQ(state(s), "play");
  EXPECT_EQ(s.SelectedText->text, "Orvella");
  s.BtnSelectPlayerClick(1);
  EXPECT_EQ(state(s), "price 500");
  EXPECT_EQ(s.Shown(), 1);
  EXPECT_EQ(s.SelectedText->text, "Thadrek");
  EXPECT_EQ(store().get_int(saved_keys::kItemselected), 1);  // saved though closed
  s.Btnplay();
  EXPECT_EQ(tw.log().count("Item Selected1"), 1);
}

// Character 1 costs 500. Exactly 500 coins are enough, one less brings up the notice, and in both
// cases the coins stay as they were.
TEST_F(CharacterScreen, UnlockChecksThePriceAndDeductsNothing) {
  struct Case {
    int coins;
    const char* list;
    const char* after;
    bool notice;
  };
  for (const Case& c : {Case{500, "0,1", "play", false}, Case{499, "0", "price 500", true}}) {
    SCOPED_TRACE(c.coins);
    tw->load_scene_now("MainMenu");
    // Without the reset the second round would start with character 1 already on the unlocked
    // list.
    Preferences::Instance().Reset();
    Preferences::Instance().Coins(c.coins);
    ItemSelectionMain& s = build();
    // Moves from character 0 to character 1, the one that is then bought.
    s.btnNext();
    s.BtnUnLock();
    EXPECT_EQ(store().get_string(saved_keys::kUnlockedItems, "0"), c.list);
    EXPECT_EQ(Preferences::Instance().Coins(), c.coins);
    EXPECT_EQ(s.TotalCoins->text, "$ " + std::to_string(c.coins));
    EXPECT_EQ(state(s), c.after);
    EXPECT_EQ(s.noMoney->active_self(), c.notice);
    EXPECT_EQ(s.LockImage->active_self(), c.notice);
    // The notice lasts one second: still there at 0.9 s, gone at 1.1 s. In the round that can pay,
    // it is absent throughout.
    tw.advance(0.9);
    EXPECT_EQ(s.noMoney->active_self(), c.notice);
    tw.advance(0.2);
    EXPECT_FALSE(s.noMoney->active_self());
  }
}

// The two directions differ. Five steps forward from 0 give 1, 2, 3, 4 and then 0 again, while a
// step back from 0 stays at 0.
TEST_F(CharacterScreen, NextWrapsToTheFirstAndPrevStopsAtTheFirst) {
  ItemSelectionMain& s = build();
  std::vector<int> seen;
  for (int k = 0; k < 5; ++k) {
    s.btnNext();
    seen.push_back(s.Shown());
    EXPECT_EQ(visible_portraits(s), 1);
    EXPECT_TRUE(s.ItemsList[static_cast<size_t>(s.Shown())]->active_self());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(state(s), "play");
  s.btnPrev();
  EXPECT_EQ(s.Shown(), 0);
  EXPECT_TRUE(s.ItemsList[0]->active_self());
  s.btnNext();
  s.btnNext();
  s.btnPrev();
  EXPECT_EQ(s.Shown(), 1);
  EXPECT_EQ(state(s), "price 500");
}

// The video unlock lives in the component, not in the store, so a panel built after a scene load
// asks for the price again.
TEST_F(CharacterScreen, FinishedVideoOpensACharacterForThisVisitOnly) {
  vendor_video();
  ItemSelectionMain& s = build();
  s.BtnRewardedVideo(3);
  // The number is kept in Data::value as soon as the video is asked for, because the result
  // arrives later and has to know which character it is for.
  EXPECT_EQ(Data::value, 3);
  tw.step();
  // Character 3 has the button at index 2, whereas checkplayerunlockbyvideo is indexed by the
  // character number.
  EXPECT_FALSE(s.WatchVideoButtons[2]->active_self());
  EXPECT_TRUE(s.WatchVideoButtons[1]->active_self());
  EXPECT_TRUE(s.checkplayerunlockbyvideo[3]);
  s.BtnSelectPlayerClick(3);
  EXPECT_EQ(state(s), "play");
  EXPECT_FALSE(s.LockImage->active_self());

  tw->load_scene_now("MainMenu");
  ItemSelectionMain& again = build();
  again.BtnSelectPlayerClick(3);
  EXPECT_EQ(state(again), "price 2000");
  EXPECT_TRUE(again.WatchVideoButtons[2]->active_self());
}

// Character 2 keeps both its button, at index 1, and its closed flag. The scene is loaded anew for
// each result, so the second round starts from an untouched panel.
TEST_F(CharacterScreen, SkippedOrFailedVideoOpensNothing) {
  for (AdShowResult r : {AdShowResult::Skipped, AdShowResult::Failed}) {
    SCOPED_TRACE(ad_show_result_name(r));
    tw->load_scene_now("MainMenu");
    vendor_video(r);
    ItemSelectionMain& s = build();
    s.BtnRewardedVideo(2);
    tw.step();
    EXPECT_TRUE(s.WatchVideoButtons[1]->active_self());
    EXPECT_FALSE(s.checkplayerunlockbyvideo[2]);
  }
}

// Only 1 to 4 name a character with a video. Other values are ignored without an error in the log.
TEST_F(CharacterScreen, RewardedAdWatchedNeedsACharacterNumberAndALivePanel) {
  Data::RewardedAdWatched();  // no request, no panel
  ItemSelectionMain& s = build();
  for (int v : {0, 5, -1}) {
    Data::value = v;
    Data::RewardedAdWatched();
  }
  for (const auto& b : s.WatchVideoButtons) EXPECT_TRUE(b->active_self());
  // 4 is a valid number, so only the missing panel can stop this last call.
  Data::value = 4;
  destroy(s.game_object());
  tw.step();
  // Instance reads as empty once its object has been destroyed and the frame has passed, which is
  // what RewardedAdWatched relies on to do nothing.
  EXPECT_FALSE(ItemSelectionMain::Instance);
  Data::RewardedAdWatched();
  EXPECT_EQ(tw.log().errors(), 0);
}

// Showing this kind of ad opens nothing by itself; the unlock waits for Data::RewardedAdWatched.
TEST_F(CharacterScreen, OnlyTheRewardedInterstitialReadyIsShownAndPaysThroughDataLater) {
  testing_support::scripted_ads(AdNetworkId::AppLovin).rewarded_interstitial = true;
  ItemSelectionMain& s = build();
  s.BtnRewardedVideo(1);
  tw.step();
  std::vector<std::string> calls = Ads::get().call_log();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "AppLovin.show_rewarded_interstitial()"), calls.end());
  EXPECT_TRUE(s.WatchVideoButtons[0]->active_self());  // the listener delivers the reward
  // Called by hand, it opens character 1 because the request above left that number in
  // Data::value.
  Data::RewardedAdWatched();
  EXPECT_FALSE(s.WatchVideoButtons[0]->active_self());
}

// The character is taken from Data::value, set here without a request. A skipped ad is logged as
// information and a failed one as an error, and neither touches the button.
TEST_F(CharacterScreen, ShowResultLogsEachResultAndOnlyFinishedOpens) {
  ItemSelectionMain& s = build();
  Data::value = 2;
  s.HandleShowResult(AdShowResult::Skipped);
  s.HandleShowResult(AdShowResult::Failed);
  EXPECT_TRUE(s.WatchVideoButtons[1]->active_self());
  EXPECT_EQ(tw.log().count(LogLevel::Info, "The ad was skipped before reaching the end."), 1);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "The ad failed to be shown."), 1);
  s.HandleShowResult(AdShowResult::Finished);
  EXPECT_EQ(tw.log().count(LogLevel::Info, "The ad was successfully shown."), 1);
  EXPECT_FALSE(s.WatchVideoButtons[1]->active_self());
  EXPECT_TRUE(s.checkplayerunlockbyvideo[2]);
}

// Prices are floats shown with the fewest digits that identify them: 0.1f reads "0.1" and not
// 0.100000001, and 10,000,000 turns into "1e+07".
TEST_F(CharacterScreen, PricesShowAsTheShortestDecimal) {
  ItemSelectionMain& s = build();
  s.PricesList = {0, 500, 1.5f, 0.1f, 1e7f};
  for (auto [k, shown] : {std::pair{1, "500"}, std::pair{2, "1.5"}, std::pair{3, "0.1"}, std::pair{4, "1e+07"}}) {
    s.BtnSelectPlayerClick(k);
    EXPECT_EQ(s.Price->text, shown);
  }
}

// The list is split at commas and each entry compared as it stands. The last entry is " 3" with a
// leading space, so it does not match "3" and character 3 stays closed. The empty entry and the
// "x" do no harm to "0".
TEST_F(CharacterScreen, DamagedListIsComparedAsText) {
  store().set_string(saved_keys::kUnlockedItems, "0,,x, 3");
  ItemSelectionMain& s = build();
  s.BtnSelectPlayerClick(3);
  EXPECT_EQ(state(s), "price 2000");
  s.BtnSelectPlayerClick(0);
  EXPECT_EQ(state(s), "play");
}

// Selection accepts 0 to 4 and the video calls 1 to 4. Three calls with two bad numbers each make
// the six errors. The earlier choice of 2 stays stored, and no video is asked for although one is
// ready.
TEST_F(CharacterScreen, NumbersOutsideTheListsAreLoggedAndChangeNothing) {
  vendor_video();
  ItemSelectionMain& s = build();
  s.BtnSelectPlayerClick(2);
  for (int n : {-1, 5}) s.BtnSelectPlayerClick(n);
  for (int n : {0, 5}) s.BtnRewardedVideo(n);
  for (int n : {0, 5}) s.UnlockPlayerByVideo(n);
  tw.step();
  EXPECT_EQ(tw.log().errors(), 6);
  EXPECT_EQ(Preferences::Instance().Itemselected(), 2);
  EXPECT_EQ(Data::value, 0);
  EXPECT_EQ(Ads::get().call_log().size(), 0u);
}

// Each reward is 100. From INT_MAX - 40 the sum would pass the limit by 60, so the total stops at
// INT_MAX and one error is logged.
TEST_F(CharacterScreen, RewardedCoinsAddToTheTotalAndClampAtTheLimit) {
  ItemSelectionMain& s = build();
  s.RewardedCoinsSuccess();
  EXPECT_EQ(Preferences::Instance().Coins(), 100);
  EXPECT_EQ(s.TotalCoins->text, "$ 100");
  Preferences::Instance().Coins(INT_MAX - 40);
  s.RewardedCoinsSuccess();
  EXPECT_EQ(Preferences::Instance().Coins(), INT_MAX);
  EXPECT_EQ(tw.log().errors(), 1);
}

// build() leaves the menu inactive and the panel active, so both checks depend on the button.
TEST_F(CharacterScreen, MainMenuButtonSwitchesBack) {
  ItemSelectionMain& s = build();
  s.BtnMianMenu();
  EXPECT_TRUE(s.MainMenu->active_self());
  EXPECT_FALSE(s.Itemselection->active_self());
}

}  // namespace
}  // namespace selection_test
