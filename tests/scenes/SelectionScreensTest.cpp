// The level screen, the character screen and the coin stores in the real "MainMenu" scene,
// driven by keyboard and mouse as a player would.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/kits/Ads.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "menus/Data.h"
#include "scenes/Scenes.h"
#include "state/Data1.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"
#include "support/ScriptedAdsNetwork.h"
#include "support/SceneLookup.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// Puts a world with the scenes registered, a reachable network and a scripted ad vendor under each
// test, so a video button pays out at once and without a real ad. The helpers find objects by name
// below a named parent, because names such as "Play" and "Coins" occur on more than one panel.
struct SelectionScreens : ::testing::Test {
  SelectionScreens() {
    scenes::register_all();
    tw->service<Network>().set_override(Reachability::ReachableViaLocalArea);
    auto& vendor = testing_support::scripted_ads(AdNetworkId::Vendor);
    vendor.video_ready = true;
    vendor.next_result = AdShowResult::Finished;
  }
  // The registry belongs to World as a whole and not to tw, so it is emptied here to keep one
  // test's scenes out of the next.
  ~SelectionScreens() override { World::clear_scene_registry(); }

  void load(const char* scene) {
    tw->load_scene_now(scene);
    tw.step();
  }
  GameObject* named(const std::string& name, const std::string& under = {}) {
    return testing_support::find_named(tw.world(), name, under);
  }
  // A missing object counts as not shown, just like one that is inactive or sits under an inactive
  // parent.
  bool shown(const std::string& name, const std::string& under = {}) {
    GameObject* o = named(name, under);
    return o && o->active_in_hierarchy();
  }
  std::string text(const std::string& name, const std::string& under) {
    GameObject* o = named(name, under);
    Text* t = o ? o->get_component<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // A fatal assertion leaves only this helper, not the test that called it; the same holds for
  // focus().
  void click(const std::string& name, const std::string& under) {
    GameObject* o = named(name, under);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->get_component<Button>()->click()) << name << " is not clickable now";
    tw.step();
  }
  void key(Key k) {
    tw->service<Input>().press_key(k);
    tw.step(2);
  }
  std::string focused() {
    Selectable* s = tw->service<UiNavigation>().focused();
    return s ? s->game_object().name() : "";
  }
  // Tabs until the object `name` (the first below `under`, as named() finds it) has the focus;
  // the first key only shows the focus.
  void focus(const std::string& name, const std::string& under = {}) {
    GameObject* target = named(name, under);
    ASSERT_NE(target, nullptr) << name;
    // Compares the object itself, not its name, since another panel may have a button of the same
    // name. The focus must also be visible.
    auto on_target = [&] {
      Selectable* s = tw->service<UiNavigation>().focused();
      return s && &s->game_object() == target && tw->service<UiNavigation>().focus_visible();
    };
    // The limit of 60 makes an unreachable target fail instead of looping for ever. No key is
    // pressed if the target already shows the focus.
    for (int i = 0; i < 60 && !on_target(); ++i) key(Key::Tab);
    ASSERT_TRUE(on_target()) << name << " never took the focus; " << focused() << " has it";
  }
  void choose(const std::string& name, const std::string& under = {}) {
    focus(name, under);
    key(Key::Enter);
  }
  SettingsStore& store() { return tw->service<SettingsStore>(); }
  // Errors other than the promotion pages' own (with no descriptor address set they report a
  // failed download at every start).
  int unexpected_errors() {
    int n = 0;
    // rfind with position 0 matches only at the start, so an error that merely mentions one of
    // these names further on still counts.
    for (const LogEntry& e : tw.log().entries())
      if (e.level == LogLevel::Error && e.text.rfind("MoreAppsPage", 0) != 0 && e.text.rfind("NativeAds", 0) != 0 &&
          e.text.rfind("SelfCrossPromo", 0) != 0)
        ++n;
    return n;
  }

  // Built before the constructor's body, which already uses its services, and destroyed after the
  // destructor's body.
  testing_support::TestWorld tw;
};

// Repeated loads of the menu, and a trip to another scene and back, must neither add a second Data
// nor lose the one there is.
TEST_F(SelectionScreens, OneDataSurvivesEveryMenuLoad) {
  for (int i = 0; i < 3; ++i) {
    load("MainMenu");
    tw.step();
    EXPECT_EQ(tw->find_objects_of_type<Data>(true).size(), 1u);
  }
  load("GamePlay");
  load("MainMenu");
  EXPECT_EQ(tw->find_objects_of_type<Data>(true).size(), 1u);
}

TEST_F(SelectionScreens, KeyboardOnlyBuyAndChooseAVillainThenOpenALevelAndPlayIt) {
  // Set before the load, so the menu starts with the 500 coins that match the villain's price.
  Preferences::Instance().Coins(500);
  load("MainMenu");
  choose("Characters", "Main Menu Panel");
  ASSERT_TRUE(shown("Character Selection Panel"));
  choose("Next", "Character Selection Panel");
  EXPECT_TRUE(shown("Portrait Thadrek"));
  EXPECT_FALSE(shown("Portrait Orvella"));
  EXPECT_EQ(text("Price", "Price Badge"), "500");
  choose("Unlock", "Character Selection Panel");
  // The saved list is separated by commas: item 1, which Play selects below, has joined item 0.
  EXPECT_EQ(store().get_string(saved_keys::kUnlockedItems), "0,1");
  // The unlock is expected to leave the balance at 500 although the price reads 500; the label
  // must agree.
  EXPECT_EQ(Preferences::Instance().Coins(), 500);
  EXPECT_EQ(text("Coins", "Character Selection Panel"), "$ 500");
  choose("Play", "Character Selection Panel");
  EXPECT_EQ(store().get_int(saved_keys::kItemselected), 1);
  EXPECT_EQ(tw.log().count("Item Selected1"), 1);
  EXPECT_TRUE(shown("Options Panel"));
  key(Key::Escape);
  ASSERT_TRUE(shown("Main Menu Panel"));

  choose("Play", "Main Menu Panel");
  choose("Challenge Mode", "Mode Panel");
  ASSERT_TRUE(shown("Level Selection Panel"));
  EXPECT_FALSE(shown("Level 2"));
  // Finishing the video for level 2 opens that level, moves the saved unlock to 2 and brings up
  // the video button of level 3.
  choose("Video 2", "Level Selection Panel");
  tw.step();
  EXPECT_TRUE(shown("Level 2"));
  EXPECT_TRUE(shown("Video 3"));
  EXPECT_EQ(store().get_int(saved_keys::kLevelUnlock), 2);
  choose("Level 2", "Level Selection Panel");
  EXPECT_TRUE(shown("Please Wait"));
  EXPECT_EQ(store().get_int(saved_keys::kLevel), 2);
  // The two checks bracket the wait: still in the menu after 11.0 s, in the level by 11.2 s. A
  // wait clearly shorter or longer fails one of them.
  tw.advance(11.0);
  EXPECT_EQ(tw->scene_name(), "MainMenu");
  tw.advance(0.2);
  EXPECT_EQ(tw->scene_name(), "GamePlay");
  EXPECT_EQ(unexpected_errors(), 0);
}

// No coins are given here, so the video is the only way to the villain priced at 2000. Play stays
// hidden until the video is watched and the thumbnail is clicked again.
TEST_F(SelectionScreens, ThumbnailsChooseAndVideosOpenAVillainForThisVisit) {
  load("MainMenu");
  click("Characters", "Main Menu Panel");
  click("Thumb The Zombie", "Character Selection Panel");
  EXPECT_TRUE(shown("Portrait The Zombie"));
  EXPECT_EQ(text("Chosen", "Character Selection Panel"), "The Zombie");
  EXPECT_EQ(text("Price", "Price Badge"), "2000");
  EXPECT_FALSE(shown("Play", "Character Selection Panel"));
  click("Video The Zombie", "Character Selection Panel");
  tw.step();
  EXPECT_FALSE(shown("Video The Zombie"));
  click("Thumb The Zombie", "Character Selection Panel");
  EXPECT_TRUE(shown("Play", "Character Selection Panel"));

  // Loading the menu again ends the visit: the video button is back and Play is hidden, so this
  // unlock does not outlast the scene.
  load("MainMenu");
  click("Characters", "Main Menu Panel");
  EXPECT_TRUE(shown("Video The Zombie"));
  click("Thumb The Zombie", "Character Selection Panel");
  EXPECT_FALSE(shown("Play", "Character Selection Panel"));
}

// One balance runs through all the stores: 50 from the coin video, 150 from Pack 1, 1000 from
// Offer 1 and 100 from the character video make 1300. The order matters, as each check expects the
// sum so far.
TEST_F(SelectionScreens, CoinsComeFromBothStoresAndTheCharacterVideo) {
  load("MainMenu");
  click("Coin Store", "Main Menu Panel");
  click("Coins Video", "Coin Store Panel");
  tw.step();
  EXPECT_EQ(Preferences::Instance().Coins(), 50);
  // Two videos complete Pack 1, taking the balance from 50 to 200, and its progress starts over at
  // 0/2.
  for (int i = 0; i < 2; ++i) {
    click("Watch", "Pack 1");
    tw.step();
  }
  EXPECT_EQ(Preferences::Instance().Coins(), 200);
  EXPECT_EQ(text("Progress", "Pack 1"), "0/2");
  EXPECT_EQ(text("Coin Total", "Coin Store Panel"), "200");
  click("Back", "Coin Store Panel");

  click("Videos", "Main Menu Panel");
  click("Open Video Store", "Video Store Panel");
  // Game time stands still while the video store is open, yet its videos must still pay out.
  EXPECT_EQ(Time::time_scale(), 0.0f);
  // Offer 1 needs three videos; after the third the balance goes from 200 to 1200 and the count is
  // back at 0.
  for (int i = 0; i < 3; ++i) {
    click("Watch", "Offer 1");
    tw.step();
  }
  EXPECT_EQ(Preferences::Instance().Coins(), 1200);
  EXPECT_EQ(text("Count", "Offer 1"), "0");
  EXPECT_EQ(text("Needed", "Offer 1"), "3");
  EXPECT_EQ(text("Needed", "Offer 4"), "12");
  EXPECT_EQ(text("Coin Total", "Video Store Panel"), "1200");
  key(Key::Escape);  // the store's Cancel
  EXPECT_EQ(Time::time_scale(), 1.0f);
  EXPECT_FALSE(shown("Video Store", "Video Store Panel"));
  // The first Escape closed only the store and set time running again; this one leaves the panel
  // behind it.
  key(Key::Escape);
  ASSERT_TRUE(shown("Main Menu Panel"));

  click("Characters", "Main Menu Panel");
  EXPECT_EQ(text("Coins", "Character Selection Panel"), "$ 1200");
  click("Coins Video", "Character Selection Panel");
  tw.step();
  EXPECT_EQ(Preferences::Instance().Coins(), 1300);
  // The label has to follow the new balance while the panel stays open.
  EXPECT_EQ(text("Coins", "Character Selection Panel"), "$ 1300");
}

TEST_F(SelectionScreens, OfferFourShowsItsStoredCount) {
  // Stored before the load, because the label must be right as soon as the menu is up. Offer 2
  // still reading 0 shows that the count belongs to Offer 4 alone.
  Data1::Instance().SetWatchVideo4(7);
  load("MainMenu");
  EXPECT_EQ(text("Count", "Offer 4"), "7");
  EXPECT_EQ(text("Count", "Offer 2"), "0");
}

}  // namespace
