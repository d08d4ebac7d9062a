// The character screen: the shown villain's portrait between Prev and Next, a row of
// thumbnails that choose a villain, the price badge with its lock, Unlock or Play, the
// no-money notice, a video button under each closed-by-default villain, and the coins with a
// "+100" video. Play goes on to the options panel.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/RewardedVideo.h"
#include "menus/Data.h"
#include "menus/ItemSelectionMain.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SelectionArt.h"
#include "scenes/SelectionScreens.h"
#include "state/Preferences.h"
#include "state/UnlockedItemsList.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;
using namespace selection_ui;

namespace {

// Indexed by character, in the same order as the prices and the portraits of selection_art. Every
// character needs a name: if the count grows without one, the entry is null and no string can be
// built from it.
const char* const kNames[selection_art::kCharacterCount] = {"Orvella", "Thadrek", "The Nun", "The Zombie",
                                                            "The Clown"};
// Character 0 costs nothing, which is why it gets no video button below and its price can start as
// "0".
const float kPrices[selection_art::kCharacterCount] = {0.0f, 500.0f, 1000.0f, 2000.0f, 3000.0f};
const Vec4 kPortraitBack{0.045f, 0.04f, 0.05f, 1.0f};

// The portrait of character k: its silhouette on a dark card with the name under it.
GameObject& portrait(GameObject& parent, int k) {
  GameObject& card = box(parent, std::string("Portrait ") + kNames[k], {-300.0f, -10.0f}, {380.0f, 440.0f},
                         kPortraitBack);
  // The card is decoration, so it lets presses pass.
  card.get_component<Image>()->raycast_target = false;
  icon(card, "Silhouette", {0.0f, -30.0f}, {330.0f, 330.0f}, selection_art::portrait(k),
       selection_art::portrait_color(k));
  label(card, "Name", {0.0f, 180.0f}, {360.0f, 50.0f}, kNames[k], 32, palette::kText, TextAnchor::MiddleCenter, true);
  // Cards start hidden because all of them share one place; show_only() in the builder turns on
  // one and turns off the others.
  card.set_active(false);
  return card;
}

// The "+100" coins video: a vendor video whose finish pays RewardedCoinsSuccess.
void bind_coins_video(Button& b, ItemSelectionMain& s) {
  // The reference is checked twice: at the press, and again when the video finishes, because the
  // panel may be gone by then. In that case no coins are paid.
  Ref<ItemSelectionMain> ref(s);
  b.on_click.add_listener([ref] {
    if (ItemSelectionMain* panel = ref.get()) {
      panel->PlaySound();
      RewardedVideo::Request(*panel, [ref] {
        if (ref) ref->RewardedCoinsSuccess();
      });
    }
  });
}

// The right-hand column's centre.
constexpr float kRight = 290.0f;

// Hides every portrait but character k's.
using ShowOnly = std::function<void(int)>;

// The selection component with a portrait, price and name per character.
ItemSelectionMain& wire_selection(MainMenuRefs& r, GameObject& panel) {
  ItemSelectionMain& s = panel.add_component<ItemSelectionMain>();
  s.MainMenu = *r.main_menu;
  s.Itemselection = panel;
  s.BtnClickClip = menu_click_clip();
  s.buttonClicksound = menu_ui_clip();
  for (int k = 0; k < selection_art::kCharacterCount; ++k) {
    s.ItemsList.push_back(portrait(panel, k));
    s.PricesList.push_back(kPrices[k]);
    s.playername.push_back(kNames[k]);
  }
  return s;
}

// Prev and Next browse the portraits, one at a time: after Prev and Next the shown character's.
// Returns Next (first selected) and the portrait switch.
std::pair<Button*, ShowOnly> build_browsing(GameObject& panel, ItemSelectionMain& s) {
  Button& prev = button(panel, "Prev", {-545.0f, -10.0f}, {70.0f, 140.0f}, "<", 40, palette::kButtonQuiet);
  Button& next = button(panel, "Next", {-55.0f, -10.0f}, {70.0f, 140.0f}, ">", 40, palette::kButtonQuiet);
  bind(prev, s, &ItemSelectionMain::btnPrev);
  bind(next, s, &ItemSelectionMain::btnNext);
  std::vector<Ref<GameObject>> portraits = s.ItemsList;
  ShowOnly show_only = [portraits](int k) {
    for (size_t j = 0; j < portraits.size(); ++j)
      if (GameObject* p = portraits[j].get()) p->set_active(static_cast<int>(j) == k);
  };
  for (Button* b : {&prev, &next}) {
    b->on_click.add_listener([show_only, ref = Ref<ItemSelectionMain>(s)] {
      if (ref) show_only(ref->Shown());
    });
  }
  return {&next, show_only};
}

// The thumbnails: choosing one also brings its portrait up; under each villain closed by default
// a video button opens it for one visit.
void build_thumbnails(GameObject& panel, ItemSelectionMain& s, const ShowOnly& show_only) {
  label(panel, "Choose", {kRight, -240.0f}, {520.0f, 34.0f}, "Choose a villain", 22, palette::kTextDim);
  for (int k = 0; k < selection_art::kCharacterCount; ++k) {
    const float x = kRight + (k - 2) * 104.0f;
    Button& thumb = button(panel, std::string("Thumb ") + kNames[k], {x, -175.0f}, {92.0f, 92.0f}, "", 20,
                           Vec4(0.16f, 0.14f, 0.15f, 1.0f));
    icon(thumb.game_object(), "Silhouette", {0.0f, 0.0f}, {80.0f, 80.0f}, selection_art::portrait(k),
         selection_art::portrait_color(k));
    thumb.on_click.add_listener([show_only, k] { show_only(k); });
    bind_arg(thumb, s, &ItemSelectionMain::BtnSelectPlayerClick, k);
    if (k >= 1) {
      Button& video = button(panel, std::string("Video ") + kNames[k], {x, -105.0f}, {92.0f, 40.0f}, "", 18,
                             Vec4(0.16f, 0.24f, 0.3f, 1.0f));
      icon(video.game_object(), "Video", {-26.0f, 0.0f}, {28.0f, 28.0f}, selection_art::video_icon(), palette::kAccent);
      label(video.game_object(), "Caption", {14.0f, 0.0f}, {60.0f, 36.0f}, "Try", 18);
      bind_arg(video, s, &ItemSelectionMain::BtnRewardedVideo, k);
      s.WatchVideoButtons.push_back(video.game_object());
    }
  }
}

// The name of the chosen villain.
void build_chosen_label(GameObject& panel, ItemSelectionMain& s) {
  label(panel, "Chosen Caption", {kRight - 95.0f, -40.0f}, {180.0f, 40.0f}, "Chosen:", 24, palette::kTextDim,
        TextAnchor::MiddleRight);
  const int chosen = std::clamp(Preferences::Instance().Itemselected(), 0, selection_art::kCharacterCount - 1);
  s.SelectedText = label(panel, "Chosen", {kRight + 95.0f, -40.0f}, {180.0f, 40.0f}, kNames[chosen], 26,
                         palette::kAccent, TextAnchor::MiddleLeft, true);
}

// The price badge with its lock.
GameObject& build_price_badge(GameObject& panel, ItemSelectionMain& s) {
  GameObject& badge = box(panel, "Price Badge", {kRight, 30.0f}, {280.0f, 64.0f}, Vec4(0.16f, 0.12f, 0.08f, 1.0f));
  badge.get_component<Image>()->raycast_target = false;
  s.LockImage = icon(badge, "Lock", {-105.0f, 0.0f}, {40.0f, 40.0f}, selection_art::lock_icon(), palette::kTextDim)
                    .game_object();
  icon(badge, "Coin", {-55.0f, 0.0f}, {36.0f, 36.0f}, selection_art::coin_icon(), palette::kAccent);
  s.Price = label(badge, "Price", {58.0f, 0.0f}, {160.0f, 50.0f}, "", 30, palette::kAccent, TextAnchor::MiddleLeft,
                  true);
  s.priceImg = badge;
  return badge;
}

// Unlock, and Play in the same place, which goes on to the options panel with the villain on
// show: it is chosen first (Prev and Next only browse).
std::pair<Button*, Button*> build_unlock_and_play(MainMenuRefs& r, GameObject& panel, ItemSelectionMain& s) {
  Button& unlock = button(panel, "Unlock", {kRight, 110.0f}, {280.0f, 66.0f}, "Unlock", 28);
  bind(unlock, s, &ItemSelectionMain::BtnUnLock);
  s.btnUnloack = unlock.game_object();
  Button& play = button(panel, "Play", {kRight, 110.0f}, {280.0f, 66.0f}, "Play", 28);
  play.on_click.add_listener([ref = Ref<ItemSelectionMain>(s)] {
    if (ref) ref->BtnSelectPlayerClick(ref->Shown());
  });
  bind(play, s, &ItemSelectionMain::Btnplay);
  switch_on_click(play, r.options, &panel);
  s.btnPlay = play.game_object();
  return {&unlock, &play};
}

// The notice shown when the coins do not reach the price.
void build_no_money_notice(GameObject& panel, ItemSelectionMain& s) {
  GameObject& no_money = box(panel, "No Money", {kRight, 175.0f}, {420.0f, 46.0f}, Vec4(0.3f, 0.06f, 0.05f, 0.95f));
  no_money.get_component<Image>()->raycast_target = false;
  label(no_money, "Text", {0.0f, 0.0f}, {400.0f, 40.0f}, "Not enough coins", 24);
  no_money.set_active(false);
  s.noMoney = no_money;
}

// The coins, with the "+100" video beside them.
void build_coins(GameObject& panel, ItemSelectionMain& s) {
  icon(panel, "Coin", {kRight - 120.0f, 250.0f}, {40.0f, 40.0f}, selection_art::coin_icon(), palette::kAccent);
  s.TotalCoins = label(panel, "Coins", {kRight - 10.0f, 250.0f}, {150.0f, 44.0f},
                       "$ " + std::to_string(Preferences::Instance().Coins()), 28, palette::kAccent,
                       TextAnchor::MiddleLeft, true);
  Button& coins_video = button(panel, "Coins Video", {kRight + 150.0f, 250.0f}, {150.0f, 50.0f}, "", 22,
                               Vec4(0.16f, 0.24f, 0.3f, 1.0f));
  icon(coins_video.game_object(), "Video", {-45.0f, 0.0f}, {32.0f, 32.0f}, selection_art::video_icon(),
       palette::kAccent);
  label(coins_video.game_object(), "Caption", {15.0f, 0.0f}, {90.0f, 44.0f}, "+100", 24, palette::kText,
        TextAnchor::MiddleCenter, true);
  bind_coins_video(coins_video, s);
}

}  // namespace

void build_character_screen(MainMenuRefs& r) {
  World& w = r.canvas->world();
  if (!w.find_object_of_type<Data>(true)) w.create("Data").add_component<Data>();

  GameObject& panel = *r.character_selection;
  ItemSelectionMain& s = wire_selection(r, panel);
  auto [next, show_only] = build_browsing(panel, s);
  build_thumbnails(panel, s, show_only);
  build_chosen_label(panel, s);
  GameObject& badge = build_price_badge(panel, s);
  auto [unlock, play] = build_unlock_and_play(r, panel, s);
  build_no_money_notice(panel, s);
  build_coins(panel, s);

  // The first state shown is character 0's, before any press.
  const bool open = unlocked_items::contains(Preferences::Instance().UnlockedItems(), 0);
  badge.set_active(!open);
  unlock->game_object().set_active(!open);
  play->game_object().set_active(open);
  s.Price->text = "0";

  rebind_back(panel, [ref = Ref<ItemSelectionMain>(s)] {
    if (ref) ref->BtnMianMenu();
  });
  if (auto* g = panel.get_component<NavigationGroup>()) g->first_selected = *next;
}

}  // namespace scenes
