// The cross-promotion pages on the main menu: the more-apps page behind the free-games button
// and the sponsored card on the main-menu panel (built before the prompts, so that prompts and
// the no-internet notice stay on top), and the window above the exit prompt.
#include "promo/NativeAdsHandler.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PromoPages.h"
#include "scenes/PromoWindowGate.h"
#include "promo/SelfCrossPromotionHandler.h"

namespace scenes {

using namespace engine;

namespace {

GameObject* child_named(GameObject& o, const std::string& name) {
  for (int i = 0; i < o.transform().child_count(); ++i) {
    GameObject& c = o.transform().child(i).game_object();
    if (c.name() == name) return &c;
    if (GameObject* deeper = child_named(c, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

void add_menu_promotion_pages(MainMenuRefs& r) {
  PromoPageAnchors anchors;
  anchors.canvas = r.canvas;
  anchors.free_games_button = r.free_games_button;
  anchors.main_menu_panel = r.main_menu;
  PromoPageObjects pages = build_promo_pages(anchors);
  r.free_games = pages.more_apps_page;
  // Until a promoted app's icon arrives, the card shows the house instead of an empty square.
  if (pages.native_ad)
    if (Image* img = pages.native_ad->PromoImage.get()) {
      img->sprite = house_at_night_sprite();
      img->preserve_aspect = true;
    }
  // Keyboard and pad on the page: its Back has the focus and Esc presses it.
  if (GameObject* page = pages.more_apps_page)
    if (GameObject* back = child_named(*page, "Back"))
      if (Button* b = back->get_component<Button>()) menu_ui::group(*page, b, b, true);
}

void add_exit_promotion(MainMenuRefs& r) {
  PromoPageAnchors anchors;
  anchors.exit_prompt = r.exit_prompt_box;
  PromoPageObjects pages = build_promo_pages(anchors);
  // The window shows once a promoted app's picture has arrived, never as an empty square; its
  // caption wraps within the window.
  if (promo::SelfCrossPromotionHandler* h = pages.self_promo) {
    PromoWindowGate& gate = h->game_object().add_component<PromoWindowGate>();
    gate.picture = h->PromoImage;
    if (GameObject* caption = child_named(h->game_object(), "Caption"))
      if (Text* t = caption->get_component<Text>()) {
        t->font_size = 22;
        t->wrap = true;
      }
  }
}

}  // namespace scenes
