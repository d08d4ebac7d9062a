/*
 * Checks how Preferences and Data1 share one SettingsStore: which key each accessor uses, what an
 * empty store reads as, when values are loaded, saved and flushed, and what deletion leaves
 * behind. Most checks write through one side, an accessor or the raw store, and read through
 * another, so a misspelt key cannot hide behind a matching getter. Tests place tw.restart()
 * between write and read to show that a value was stored and not just held in memory. The last two
 * tests cover the connectivity check and the text list of unlocked items.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "state/Data1.h"
#include "state/Preferences.h"
#include "state/UnlockedItemsList.h"
#include "support/TestWorld.h"

using engine::SettingsStore;
using testing_support::TestWorld;

namespace {

// Looks the store up on each call, so tests can go on using it after tw.restart() without keeping
// a reference from before.
SettingsStore& store(TestWorld& tw) { return tw->service<SettingsStore>(); }
Preferences& prefs() { return Preferences::Instance(); }
Data1& data() { return Data1::Instance(); }

// One int key of the store and how the game writes and reads it.
struct IntKey {
  // Must match the stored name letter for letter, odd spellings such as "Toturial" included.
  const char* key;
  std::function<void(int)> write;
  std::function<int()> read;
};

// Every int key that Preferences or Data1 front, in table order.
std::vector<IntKey> int_keys() {
  // The lambdas capture nothing and fetch the singleton when called, so a table built before
  // tw.restart() still works after it. Tests derive values from the row index: "coins" at index 3
  // is written as 103 and later read as 503. Data1's coin accessors have no row, because they
  // share the "coins" key and a second row would overwrite the first one's value.
  return {
      {"level", [](int v) { prefs().Level(v); }, [] { return prefs().Level(); }},
      {"levelUnlock", [](int v) { prefs().LevelUnlock(v); }, [] { return prefs().LevelUnlock(); }},
      {"score", [](int v) { prefs().Score(v); }, [] { return prefs().Score(); }},
      {"coins", [](int v) { prefs().Coins(v); }, [] { return prefs().Coins(); }},
      {"rateUs", [](int v) { prefs().RateUs(v); }, [] { return prefs().RateUs(); }},
      {"control", [](int v) { prefs().Control(v); }, [] { return prefs().Control(); }},
      {"itemselected", [](int v) { prefs().Itemselected(v); }, [] { return prefs().Itemselected(); }},
      {"freeModeVideo", [](int v) { prefs().FreeModeVideo(v); }, [] { return prefs().FreeModeVideo(); }},
      {"gamemode", [](int v) { prefs().GameMode(v); }, [] { return prefs().GameMode(); }},
      {"days", [](int v) { prefs().Days(v); }, [] { return prefs().Days(); }},
      {"leftdays", [](int v) { prefs().CurrentDays(v); }, [] { return prefs().CurrentDays(); }},
      {"1stPack", [](int v) { prefs().FirstPack(v); }, [] { return prefs().FirstPack(); }},
      {"2ndPack", [](int v) { prefs().SecondPack(v); }, [] { return prefs().SecondPack(); }},
      {"3rdPack", [](int v) { prefs().ThirdPack(v); }, [] { return prefs().ThirdPack(); }},
      {"GetWatchVideo1", [](int v) { data().SetWatchVideo1(v); }, [] { return data().GetWatchVideo1(); }},
      {"GetWatchVideo2", [](int v) { data().SetWatchVideo2(v); }, [] { return data().GetWatchVideo2(); }},
      {"GetWatchVideo3", [](int v) { data().SetWatchVideo3(v); }, [] { return data().GetWatchVideo3(); }},
      {"GetWatchVideo4", [](int v) { data().SetWatchVideo4(v); }, [] { return data().GetWatchVideo4(); }},
      {"Player", [](int v) { data().SetPlayer(v); }, [] { return data().GetPlayer(); }},
      {"Guns", [](int v) { data().SetGuns(v); }, [] { return data().GetGuns(); }},
      {"Ammo", [](int v) { data().SetAmmo(v); }, [] { return data().getAmmo(); }},
      {"purchaseItem", [](int v) { data().SetPurchasedPlayer(v); }, [] { return data().GetPurchasedPlayer(); }},
      {"isFirstTimeRun", [](int v) { data().SetFirstTimeRun(v); }, [] { return data().GetFirestTimeRun(); }},
      {"Toturial", [](int v) { data().SetToutial(v); }, [] { return data().GetToutial(); }},
  };
}

// What one Preferences save writes together; Data1's own keys such as "Guns" are not among them. A
// property added to that save belongs here too, or the tests for absence and presence will pass it
// by.
const char* const kPreferenceKeys[] = {"level",  "levelUnlock", "score",         "rateUs",        "control",
                                       "coins",  "unlockedItems", "itemselected", "freeModeVideo", "gamemode",
                                       "1stPack", "2ndPack",      "3rdPack",       "days",          "leftdays"};

}  // namespace

// Not every default is zero: Level, LevelUnlock and Control start at 1, Guns at -1, and the
// unlocked list at "0", which makes item 0 unlocked from the start.
TEST(Preferences, EmptyStoreGivesTheDefaults) {
  TestWorld tw;
  Preferences& p = prefs();
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.LevelUnlock(), 1);
  EXPECT_EQ(p.Score(), 0);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.RateUs(), 0);
  EXPECT_EQ(p.UnlockedItems(), "0");
  EXPECT_EQ(p.Itemselected(), 0);
  EXPECT_EQ(p.FreeModeVideo(), 0);
  EXPECT_EQ(p.GameMode(), 0);
  EXPECT_EQ(p.Days(), 0);
  EXPECT_EQ(p.CurrentDays(), 0);
  EXPECT_EQ(p.FirstPack(), 0);
  EXPECT_EQ(p.SecondPack(), 0);
  EXPECT_EQ(p.ThirdPack(), 0);
  EXPECT_EQ(p.Control(), 1);
  Data1& d = data();
  EXPECT_EQ(d.GetCoins(), 0);
  EXPECT_EQ(d.GetGuns(), -1);
  for (int v : {d.GetWatchVideo1(), d.GetWatchVideo2(), d.GetWatchVideo3(), d.GetWatchVideo4(), d.GetPlayer(),
                d.getAmmo(), d.GetPurchasedPlayer(), d.GetFirestTimeRun(), d.GetToutial()})
    EXPECT_EQ(v, 0);
  // A missing key gives an empty list without a log entry, whereas malformed text under the same
  // key logs an error.
  EXPECT_TRUE(d.GetPurchaseItemList().empty());
  EXPECT_EQ(tw.log().errors(), 0);
  // Loading reads only; nothing is written until a property changes.
  for (const char* key : kPreferenceKeys) EXPECT_FALSE(store(tw).has(key)) << key;
  EXPECT_EQ(&Preferences::Instance(), &p);
  EXPECT_EQ(&Data1::Instance(), &d);
}

TEST(Preferences, EveryKeyIsWrittenAndReadUnderItsExactName) {
  TestWorld tw;
  const auto keys = int_keys();
  // API -> store.
  for (size_t i = 0; i < keys.size(); ++i) {
    // The fallback -999 equals no expected value, so a key that was never written fails the check.
    keys[i].write(100 + int(i));
    EXPECT_EQ(store(tw).get_int(keys[i].key, -999), 100 + int(i)) << keys[i].key;
  }
  prefs().UnlockedItems("0,4");
  EXPECT_EQ(store(tw).get_string("unlockedItems"), "0,4");
  data().SetPurchasedItemList({7});
  EXPECT_TRUE(store(tw).has("PurchasedItem"));

  // Store -> API: raw values written before Preferences first loads.
  tw.restart();
  // No prefs() call may come before this loop ends, since the first load would miss the values
  // still to be written. The distinct numbers also expose two getters that read the same key.
  for (size_t i = 0; i < keys.size(); ++i) store(tw).set_int(keys[i].key, 500 + int(i));
  store(tw).set_string("unlockedItems", "0,2,3");
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].read(), 500 + int(i)) << keys[i].key;
  EXPECT_EQ(prefs().UnlockedItems(), "0,2,3");

  // Preferences loads once: later raw writes to its keys are not seen, only Reset loads again.
  store(tw).set_int("level", 9);
  // Still the 500 that "level" (index 0) had at the load, although the store now holds 9.
  EXPECT_EQ(prefs().Level(), 500);
}

TEST(Preferences, OnePropertyWriteSavesAllFifteenAndFlushes) {
  TestWorld tw;
  data().SetGuns(2);  // an unflushed write of another key
  prefs().Coins(10);
  for (const char* key : kPreferenceKeys) EXPECT_TRUE(store(tw).has(key)) << key;
  EXPECT_EQ(store(tw).get_int("coins"), 10);
  // Properties nobody set are stored with their defaults, so after one save the presence of a key
  // does not mean that the player changed it.
  EXPECT_EQ(store(tw).get_int("levelUnlock"), 1);
  EXPECT_EQ(store(tw).get_int("control"), 1);
  EXPECT_EQ(store(tw).get_string("unlockedItems"), "0");
  EXPECT_FALSE(store(tw).dirty());  // the save ended with a flush, which took the Guns write too
}

TEST(Preferences, RestartReadsBackEveryValue) {
  TestWorld tw;
  const auto keys = int_keys();
  // Negative numbers match no default and show that the accessors do not clamp: "level" gets -50,
  // "coins" -53.
  for (size_t i = 0; i < keys.size(); ++i) keys[i].write(-50 - int(i));
  prefs().UnlockedItems("0,3,1");
  data().SetPurchasedItemList({1, 256});
  prefs().FreeModeVideo(1);  // the last write flushes the Data1 writes before it too

  tw.restart();
  for (size_t i = 0; i < keys.size(); ++i) {
    // The extra write replaced the -57 that this row (index 7) got in the loop. The std::string
    // makes this a comparison of text, not of pointers.
    int expected = std::string(keys[i].key) == "freeModeVideo" ? 1 : -50 - int(i);
    EXPECT_EQ(keys[i].read(), expected) << keys[i].key;
  }
  EXPECT_EQ(prefs().UnlockedItems(), "0,3,1");
  EXPECT_EQ(data().GetPurchaseItemList(), (std::vector<int32_t>{1, 256}));
}

// Traces one total: 500 set through Data1, then 10 added through Preferences, must read as 510 on
// both sides, in memory and after a restart.
TEST(Preferences, CoinsAreOneTotalThroughBothFronts) {
  TestWorld tw;
  data().SetCoins(500);
  EXPECT_EQ(prefs().Coins(), 500);
  prefs().RateUs(1);  // a later save must not write back an older total
  EXPECT_EQ(store(tw).get_int("coins"), 500);
  prefs().Coins(prefs().Coins() + 10);
  EXPECT_EQ(data().GetCoins(), 510);

  tw.restart();  // the same after a restart, starting from Data1
  EXPECT_EQ(data().GetCoins(), 510);
  data().SetCoins(7);
  // Days is only the trigger: its save writes "coins" as well, which must come out as 7 and not as
  // the earlier 510.
  prefs().Days(3);
  EXPECT_EQ(prefs().Coins(), 7);
  EXPECT_EQ(store(tw).get_int("coins"), 7);

  data().SetGuns(4);
  data().SetAmmo(30);
  data().SetPurchasedItemList({2});
  data().DeleteData();
  EXPECT_EQ(prefs().Coins(), 0);
  EXPECT_EQ(data().GetCoins(), 0);
  EXPECT_EQ(data().GetGuns(), -1);
  EXPECT_EQ(data().getAmmo(), 0);
  // The getters above cannot prove deletion, because a stored -1 or 0 would read the same as a
  // missing key.
  EXPECT_FALSE(store(tw).has("Guns"));
  EXPECT_FALSE(store(tw).has("Ammo"));
  EXPECT_FALSE(store(tw).has("PurchasedItem"));
  prefs().Level(2);
  // The Level write saved every property again, so "coins" is back as a stored 0; the fallback -1
  // tells that from a missing key.
  EXPECT_EQ(store(tw).get_int("coins", -1), 0);
  tw.restart();
  EXPECT_EQ(data().GetCoins(), 0);
  EXPECT_EQ(data().GetGuns(), -1);
}

TEST(Preferences, ResetDeletesEveryKeyOfTheStore) {
  TestWorld tw;
  // 3 differs from all the defaults checked below, so a value that survived Reset cannot pass for
  // one.
  for (const auto& k : int_keys()) k.write(3);
  prefs().UnlockedItems("0,1");
  data().SetPurchasedItemList({5});
  // These keys have no row in int_keys(); they show that Reset clears the whole store and not just
  // what the two classes front.
  store(tw).set_int("CurrentMode", 4);
  store(tw).set_int("PrivacyPanel", 1);
  store(tw).set_int("CharacterSelected", 2);
  store(tw).set_string("a", "rewarded ad is called");

  prefs().Reset();
  EXPECT_FALSE(store(tw).dirty());  // the deletion was flushed
  std::vector<std::string> all = {"unlockedItems", "PurchasedItem", "CurrentMode", "PrivacyPanel",
                                  "CharacterSelected", "a"};
  for (const auto& k : int_keys()) all.push_back(k.key);
  // This must run before any property is set again, since a single Preferences write would bring
  // all of its keys back.
  for (const auto& key : all) EXPECT_FALSE(store(tw).has(key)) << key;
  EXPECT_EQ(prefs().Level(), 1);
  EXPECT_EQ(prefs().Coins(), 0);
  EXPECT_EQ(prefs().Control(), 1);
  EXPECT_EQ(prefs().UnlockedItems(), "0");
  EXPECT_EQ(data().GetGuns(), -1);

  tw.restart();
  // Also shows that the default reads above wrote nothing back.
  for (const auto& key : all) EXPECT_FALSE(store(tw).has(key)) << key;
}

// Either kind of link counts as connected. The override changes between calls without a step, so
// the answer has to be taken afresh on each call.
TEST(Preferences, InternetConnectivityFollowsReachability) {
  TestWorld tw;
  auto& net = tw->service<engine::Network>();
  net.set_override(engine::Reachability::NotReachable);
  EXPECT_FALSE(prefs().CheckInternetConnectivity());
  net.set_override(engine::Reachability::ReachableViaCarrier);
  EXPECT_TRUE(prefs().CheckInternetConnectivity());
  net.set_override(engine::Reachability::ReachableViaLocalArea);
  EXPECT_TRUE(prefs().CheckInternetConnectivity());
}

TEST(UnlockedItemsList, MembershipComparesWholePiecesAsText) {
  EXPECT_TRUE(unlocked_items::contains("0", 0));
  EXPECT_TRUE(unlocked_items::contains("0,2", 2));
  EXPECT_FALSE(unlocked_items::contains("0,2", 1));
  // The id must equal a whole piece as text: 20 does not match "2", and 3 does not match "03"
  // though the numbers are equal. Stored ids therefore need plain decimals without leading zeros.
  EXPECT_FALSE(unlocked_items::contains("0,2", 20));
  EXPECT_FALSE(unlocked_items::contains("0,03", 3));
  EXPECT_FALSE(unlocked_items::contains("", 0));
  EXPECT_EQ(unlocked_items::split("0,3,1"), (std::vector<std::string>{"0", "3", "1"}));
  EXPECT_EQ(unlocked_items::append("0", 1), "0,1");
  EXPECT_EQ(unlocked_items::append("0,1", 4), "0,1,4");
}
