// The two coin stores. The coin store: three packs of videos (2, 5 and 10 videos for 150, 500
// and 1200 coins) with their progress, and a "+50" video. The free-coins screen: the coins and
// the button that opens the video store over it; the video store stops game time while open,
// offers four video deals (3, 5, 8 and 12 videos for 1000, 2500, 4000 and 6000 coins) and
// closes only by its Cancel; its error panel waits for OK.
#include "menus/StoreSelection.h"
#include "menus/WatchVideoStore.h"
#include "menus/MainMenuScript.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SelectionArt.h"
#include "scenes/SelectionScreens.h"
#include "state/Data1.h"
#include "state/Preferences.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;
using namespace selection_ui;

namespace {

const Vec4 kVideoButton{0.16f, 0.24f, 0.3f, 1.0f};

// A video button: the play badge and a caption.
Button& video_button(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& caption) {
  // The button's own caption stays empty, because a centred one would run under the badge. The
  // badge sits 30 in from the left edge and the caption is 60 narrower than the button: at a width
  // of 240 the badge is at x -90 and the caption is 180 wide.
  Button& b = button(parent, name, at, size, "", 24, kVideoButton);
  icon(b.game_object(), "Video", {-size.x * 0.5f + 30.0f, 0.0f}, {34.0f, 34.0f}, selection_art::video_icon(),
       palette::kAccent);
  label(b.game_object(), "Caption", {18.0f, 0.0f}, {size.x - 60.0f, size.y}, caption, 24, palette::kText,
        TextAnchor::MiddleCenter, true);
  return b;
}

// The coin total with its coin, right-aligned at the top of a panel.
Text& coins_label(GameObject& parent, Vec2 at) {
  // The coin is 95 to the left of `at` and the text 22 to its right, so `at` names a point between
  // them. The text is left-aligned, so a growing number spreads away from the coin.
  icon(parent, "Coin", at - Vec2(95.0f, 0.0f), {40.0f, 40.0f}, selection_art::coin_icon(), palette::kAccent);
  return label(parent, "Coin Total", at + Vec2(22.0f, 0.0f), {170.0f, 44.0f}, "0", 30, palette::kAccent,
               TextAnchor::MiddleLeft, true);
}

// Needs the coin store and main menu panels in r. The amounts are set on the component first
// because the cards print them from there.
void build_coin_store(MainMenuRefs& r) {
  GameObject& panel = *r.coin_store;
  StoreSelection& s = panel.add_component<StoreSelection>();
  // Parallel lists: pack k asks for Videos[k] videos and pays Coins[k] coins, so the second pack
  // is 5 videos for 500 coins. Both need three entries, since the loop below reads indices 0 to 2.
  s.Videos = {2, 5, 10};
  s.Coins = {150, 500, 1200};
  s.StorePanel = panel;
  s.MainMenu = *r.main_menu;
  s.coinsText = coins_label(panel, {470.0f, -300.0f});

  // Pack k takes its click handler from this table and its progress label from the next one, so
  // the order of both must follow the packs.
  void (StoreSelection::*videos[3])() = {&StoreSelection::FirstPackVideo, &StoreSelection::SecondPackVideo,
                                          &StoreSelection::ThirdPackVideo};
  Ref<Text>* progress[3] = {&s.pack1, &s.pack2, &s.pack3};
  Button* first = nullptr;
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    // Cards sit at x -360, 0 and 360; at 320 wide they leave gaps of 40.
    GameObject& card = box(panel, "Pack " + n, {(k - 1) * 360.0f, -30.0f}, {320.0f, 330.0f});
    label(card, "Videos", {0.0f, -125.0f}, {300.0f, 40.0f}, std::to_string(s.Videos[k]) + " videos", 28,
          palette::kText, TextAnchor::MiddleCenter, true);
    icon(card, "Coin", {0.0f, -50.0f}, {80.0f, 80.0f}, selection_art::coin_icon(), palette::kAccent);
    label(card, "Coins", {0.0f, 15.0f}, {300.0f, 44.0f}, std::to_string(s.Coins[k]) + " coins", 32, palette::kAccent,
          TextAnchor::MiddleCenter, true);
    *progress[k] = label(card, "Progress", {0.0f, 62.0f}, {300.0f, 36.0f}, "", 26, palette::kTextDim);
    Button& watch = video_button(card, "Watch", {0.0f, 120.0f}, {240.0f, 60.0f}, "Watch");
    bind(watch, s, videos[k]);
    // Remembers the first card's button for the navigation group. The loop runs three times, so
    // the pointer is set by the time it is dereferenced at the end.
    if (!first) first = &watch;
  }
  Button& bonus = video_button(panel, "Coins Video", {0.0f, 210.0f}, {300.0f, 60.0f}, "+50 coins");
  bind(bonus, s, &StoreSelection::BtnRewardedVideo);

  rebind_back(panel, [ref = Ref<StoreSelection>(s)] {
    if (ref) ref->BackBtn();
  });
  if (auto* g = panel.get_component<NavigationGroup>()) g->first_selected = *first;
}

// BtnClick gets nothing but the name, so the text passed here must match one it handles, spelling
// included. The name is copied into the listener, which outlives the caller's string.
void click_name(Button& b, WatchVideoStore& store, const std::string& name) {
  Ref<WatchVideoStore> ref(store);
  b.on_click.add_listener([ref, name] {
    if (ref) ref->BtnClick(name);
  });
}

// The component sits on the outer panel, not on the store it opens, so it stays available while
// the store is hidden.
void build_video_store(MainMenuRefs& r) {
  GameObject& panel = *r.video_store;
  WatchVideoStore& s = panel.add_component<WatchVideoStore>();
  // Videos needed for each offer, in card order. The fourth entry is also printed directly on its
  // card.
  s.numberOfvideo = {3, 5, 8, 12};
  // The cards take just the last entry from here; the amounts of the first three offers come from
  // kOfferCoins.
  s.reward = {0, 0, 0, 6000};

  label(panel, "Text", {0.0f, -120.0f}, {900.0f, 80.0f},
        "Watch videos to earn coins, then spend them on new villains.", 26, palette::kTextDim);
  Button& open = video_button(panel, "Open Video Store", {0.0f, 0.0f}, {380.0f, 70.0f}, "Video store");
  click_name(open, s, "BtnWatchVideoPannel");

  // The store itself, over the screen; time stands still while it is open.
  GameObject* inner = nullptr;
  // Two objects come back: `store` is the whole prompt, which is shown and hidden, and `inner` is
  // the box the widgets go into.
  GameObject& store = prompt(panel, "Video Store", {1080.0f, 560.0f}, &inner);
  s.videoStore = store;
  label(*inner, "Title", {0.0f, -235.0f}, {600.0f, 56.0f}, "Video store", 40, palette::kTitle,
        TextAnchor::MiddleCenter, true);
  // Joins the two sources of amounts into one list, so the loop can treat the four offers alike.
  const int coins[4] = {WatchVideoStore::kOfferCoins[0], WatchVideoStore::kOfferCoins[1],
                        WatchVideoStore::kOfferCoins[2], s.reward[3]};
  // Four entries, so kOffers must not exceed 4: the loop uses its index on this table and on the
  // coins.
  void (WatchVideoStore::*shows[4])() = {&WatchVideoStore::ShowRewardedAd1, &WatchVideoStore::ShowRewardedAd2,
                                          &WatchVideoStore::ShowRewardedAd3, &WatchVideoStore::ShowRewardedAd4};
  Button* first = nullptr;
  for (int k = 0; k < WatchVideoStore::kOffers; ++k) {
    const std::string n = std::to_string(k + 1);
    // Centres four cards: k = 0 gives -1.5 * 255 = -382.5 and k = 3 gives 382.5. Cards 235 wide
    // leave gaps of 20.
    GameObject& card = box(*inner, "Offer " + n, {(k - 1.5f) * 255.0f, 5.0f}, {235.0f, 330.0f},
                           Vec4(0.11f, 0.1f, 0.11f, 1.0f));
    icon(card, "Coin", {0.0f, -105.0f}, {70.0f, 70.0f}, selection_art::coin_icon(), palette::kAccent);
    label(card, "Coins", {0.0f, -40.0f}, {220.0f, 44.0f}, std::to_string(coins[k]) + " coins", 30, palette::kAccent,
          TextAnchor::MiddleCenter, true);
    Text& count = label(card, "Count", {-52.0f, 20.0f}, {80.0f, 40.0f}, "0", 28, palette::kText,
                        TextAnchor::MiddleRight, true);
    // All four counts are handed over, but only three of the "needed" labels, so the two lists
    // have different lengths and share indices 0 to 2.
    s.watchvideoCount.push_back(count);
    Text& needed = label(card, "Needed", {52.0f, 20.0f}, {80.0f, 40.0f}, "", 28, palette::kTextDim,
                         TextAnchor::MiddleLeft);
    label(card, "Slash", {0.0f, 20.0f}, {24.0f, 40.0f}, "/", 28, palette::kTextDim);
    if (k < 3) {
      s.TotalWatchVideoText.push_back(needed);
    } else {
      needed.text = std::to_string(s.numberOfvideo[3]);  // offer 4 has no label of its own to fill
      // The fourth count is read from the saved data while building, so it starts with the videos
      // already watched.
      count.text = std::to_string(Data1::Instance().GetWatchVideo4());
    }
    label(card, "Videos", {0.0f, 60.0f}, {220.0f, 30.0f}, "videos watched", 20, palette::kTextDim);
    Button& watch = video_button(card, "Watch", {0.0f, 120.0f}, {200.0f, 60.0f}, "Watch");
    bind(watch, s, shows[k]);
    if (!first) first = &watch;
  }
  // Goes through click_name like the opening button, so opening and closing are both decided in
  // BtnClick.
  Button& cancel = button(*inner, "Cancel", {0.0f, 225.0f}, {240.0f, 60.0f}, "Cancel", 26, palette::kButtonQuiet);
  click_name(cancel, s, "btnCancel");
  group(store, first, &cancel, true);
  // Hidden only after its content and navigation group are complete; the screen opens with the
  // store closed.
  store.set_active(false);
  GameObject* error_box = nullptr;
  GameObject& error = prompt(panel, "No Internet", {620.0f, 260.0f}, &error_box);
  label(*error_box, "Text", {0.0f, -50.0f}, {560.0f, 90.0f}, "No internet connection. Try again later.", 28);
  Button& ok = button(*error_box, "OK", {0.0f, 70.0f}, {200.0f, 60.0f}, "OK", 26);
  click_name(ok, s, "btnErrorOk");
  // OK is the single button here, so it serves both as the first selection and as the way back.
  group(error, &ok, &ok, true);
  s.erroPanel = error;
  // The coins last, so that they show above the store and its error while those are open.
  s.money = coins_label(panel, {470.0f, -300.0f});

  if (auto* g = panel.get_component<NavigationGroup>()) g->first_selected = open;
}

}  // namespace

// The order of the two calls does not matter: they work on different panels and share no
// component.
void build_coin_stores(MainMenuRefs& r) {
  build_coin_store(r);
  build_video_store(r);
}

}  // namespace scenes
