/*
 * The index `i` drives the screen: next and previous move it, and showNewItem then reads the saved
 * list and shows either the play button or the price with the unlock button. Buying appends `i` to
 * that saved list. A video goes a longer way, from BtnRewardedVideo through Data::value and
 * Data::RewardedAdWatched back to UnlockPlayerByVideo, which only sets a flag in this component.
 * That return path uses Instance, so start must have run before a video result can arrive here.
 */
#include "menus/ItemSelectionMain.h"

#include <charconv>

#include "ads/RewardedVideo.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "menus/CoinSum.h"
#include "menus/Data.h"
#include "sound/SoundManager.h"
#include "state/Preferences.h"
#include "state/UnlockedItemsList.h"

using engine::GameObject;
using engine::Ref;

engine::Ref<ItemSelectionMain> ItemSelectionMain::Instance;

HE_STATICS_RESET({ ItemSelectionMain::Instance = {}; });

namespace {
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->set_active(on);
}
void ShowItem(const std::vector<Ref<GameObject>>& items, int k, bool on) {
  if (k >= 0 && k < static_cast<int>(items.size())) Show(items[static_cast<size_t>(k)], on);
}
// The shortest decimal text that reads back as the same float: 500 -> "500", 1.5 -> "1.5".
std::string PriceText(float price) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, price);
  // to_chars writes no terminating zero, so the text is built from the range that ends at `end`.
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
}  // namespace

void ItemSelectionMain::start() {
  Instance = *this;
  ShowItem(ItemsList, 0, true);
  srcBtnClick = game_object().add_component<engine::AudioSource>();
}

void ItemSelectionMain::on_enable() { ShowCoins(); }

void ItemSelectionMain::on_disable() { Show(noMoney, false); }

void ItemSelectionMain::PlaySound() {
  engine::AudioSource* speaker = srcBtnClick.get();
  if (!speaker) return;  // before start
  speaker->clip = BtnClickClip;
  speaker->play();
}

void ItemSelectionMain::UIClick() { SoundManager::PlayUISound(buttonClicksound); }

// Reads the saved text again so that purchases made since the last call count. The raw text is
// what `contains` searches; the split list is kept beside it.
void ItemSelectionMain::RefreshList() {
  UnlockItems = Preferences::Instance().UnlockedItems();
  UnlockedItemsList = unlocked_items::split(UnlockItems);
}

void ItemSelectionMain::showNewItem(int k) {
  RefreshList();
  if (unlocked_items::contains(UnlockItems, k)) {
    Show(priceImg, false);
    Show(btnUnloack, false);
    Show(btnPlay, true);
    return;
  }
  Show(priceImg, true);
  if (engine::Text* price = Price.get()) {
    // Without a price entry the label keeps its previous text, and BtnUnLock answers with the
    // no-money notice for that character.
    if (k >= 0 && k < static_cast<int>(PricesList.size())) {
      price->text = PriceText(PricesList[static_cast<size_t>(k)]);
    } else {
      engine::log_error("Character " + std::to_string(k) + " has no price");
    }
  }
  Show(btnPlay, false);
  Show(btnUnloack, true);
}

// For characters already known to be open, after a purchase or a video, so the saved list is not
// consulted.
void ItemSelectionMain::ShowOpen() {
  Show(priceImg, false);
  Show(btnUnloack, false);
  Show(LockImage, false);
  Show(btnPlay, true);
}

void ItemSelectionMain::ShowCoins() {
  if (engine::Text* t = TotalCoins.get()) t->text = "$ " + std::to_string(Preferences::Instance().Coins());
}

void ItemSelectionMain::btnNext() {
  if (ItemsList.empty()) return;
  RefreshList();
  ShowItem(ItemsList, i, false);
  // Wraps at the end: with 5 characters, 3 goes to 4 and 4 goes to 0.
  i = i + 1 >= CharacterCount() ? 0 : i + 1;
  ShowItem(ItemsList, i, true);
  showNewItem(i);
  PlaySound();
}

void ItemSelectionMain::btnPrev() {
  if (ItemsList.empty()) return;
  engine::log_info(std::to_string(i));
  ShowItem(ItemsList, i, false);
  // Stops at the first character instead of wrapping: 3 goes to 2, and 0 stays at 0.
  i = i == 0 ? 0 : i - 1;
  ShowItem(ItemsList, i, true);
  PlaySound();
  showNewItem(i);
}

void ItemSelectionMain::BtnSelectPlayerClick(int playernum) {
  // Checked before anything is saved, so an out-of-range number leaves the stored choice as it
  // was.
  if (playernum < 0 || playernum >= CharacterCount()) {
    engine::log_error("Character " + std::to_string(playernum) + " is not one of the " +
                      std::to_string(CharacterCount()) + " characters");
    return;
  }
  Preferences::Instance().Itemselected(playernum);
  if (engine::Text* t = SelectedText.get()) {
    // The name list may be shorter than the character list; the label is then blank.
    t->text = playernum < static_cast<int>(playername.size()) ? playername[static_cast<size_t>(playernum)] : "";
  }
  UIClick();
  // A video adds nothing to the saved list, so its flag is tested before showNewItem, which looks
  // only at that list.
  if (playernum < static_cast<int>(checkplayerunlockbyvideo.size()) &&
      checkplayerunlockbyvideo[static_cast<size_t>(playernum)]) {
    ShowOpen();
    return;
  }
  RefreshList();
  i = playernum;
  showNewItem(playernum);
}

void ItemSelectionMain::BtnUnLock() {
  Preferences& prefs = Preferences::Instance();
  // The range test comes first because it guards the index. An exact match is enough: a price of
  // 500 opens with 500 coins, while 499 brings the notice.
  if (i >= 0 && i < static_cast<int>(PricesList.size()) &&
      PricesList[static_cast<size_t>(i)] <= static_cast<float>(prefs.Coins())) {
    prefs.UnlockedItems(unlocked_items::append(prefs.UnlockedItems(), i));
    ShowOpen();
  } else {
    Show(noMoney, true);
    start_routine(HideNoMoneyLater());
  }
  ShowCoins();
  PlaySound();
}

engine::Routine ItemSelectionMain::HideNoMoneyLater() {
  co_await engine::wait_seconds(kNoMoneySeconds);
  Show(noMoney, false);
}

void ItemSelectionMain::BtnRewardedVideo(int btnnum) {
  if (btnnum < 1 || btnnum > kVideoCharacters) {
    engine::log_error("Character video " + std::to_string(btnnum) + " is not one of 1.." +
                      std::to_string(kVideoCharacters));
    return;
  }
  // Set before the request, because the callback carries no number and Data::RewardedAdWatched
  // reads it from here.
  Data::value = btnnum;
  RewardedVideo::Request(*this, [] { Data::RewardedAdWatched(); }, {.fallbackToRewardedInterstitial = true});
}

// Every result is logged, but only a finished video opens a character.
void ItemSelectionMain::HandleShowResult(engine::AdShowResult result) {
  RewardedVideo::LogResult(result);
  if (result == engine::AdShowResult::Finished) Data::RewardedAdWatched();
}

void ItemSelectionMain::UnlockPlayerByVideo(int playernum) {
  // The two lists are offset by one: buttons start at character 1 and flags at character 0.
  // Character 4 uses button position 3 and flag position 4, so the flag list needs one more entry,
  // hence `>` for one test and `>=` for the other.
  if (playernum < 1 || playernum > static_cast<int>(WatchVideoButtons.size()) ||
      playernum >= static_cast<int>(checkplayerunlockbyvideo.size())) {
    engine::log_error("Character " + std::to_string(playernum) + " has no video button");
    return;
  }
  Show(WatchVideoButtons[static_cast<size_t>(playernum - 1)], false);
  checkplayerunlockbyvideo[static_cast<size_t>(playernum)] = true;
}

void ItemSelectionMain::RewardedCoinsSuccess() {
  Preferences& prefs = Preferences::Instance();
  // The clamping sum keeps a total near the int limit from wrapping to a negative one; 250 coins
  // plus the default 100 store 350.
  prefs.Coins(coin_sum::Add(prefs.Coins(), RewardedCoins));
  ShowCoins();
}

void ItemSelectionMain::Btnplay() {
  UIClick();
  // The choice is saved in BtnSelectPlayerClick; here it is only read back for the log line.
  engine::log_info("Item Selected" + std::to_string(Preferences::Instance().Itemselected()));
}

void ItemSelectionMain::BtnMianMenu() {
  PlaySound();
  Show(MainMenu, true);
  Show(Itemselection, false);
}
