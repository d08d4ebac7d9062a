#pragma once
// The cross-promotion pages of the main menu, built onto objects the menu scene already has:
//   - the more-apps page: a full-screen list of the maker's other apps behind the free-games
//     button (the button shows only while the list has entries; a press opens the page, "Back"
//     closes it). Its handler and list sit on an object that is active from scene start, so
//     the list fills even while the page is closed;
//   - the native ad: a card with one app's icon and a play button, on the main-menu panel;
//   - the self cross-promotion window: one app's icon with play and OK buttons, above the exit
//     prompt (it starts when the prompt is first shown).
// All three read their descriptor from promo_config_url() (empty by default: every start logs a
// download error and shows only what is cached).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace promo {
class MoreAppsHandler;
class NativeAdsHandler;
class SelfCrossPromotionHandler;
}  // namespace promo

namespace scenes {

struct PromoPageAnchors {
  engine::GameObject* canvas = nullptr;          // the menu canvas: the more-apps page goes on it
  engine::Button* free_games_button = nullptr;   // opens the more-apps page
  engine::GameObject* main_menu_panel = nullptr;  // holds the native-ad card
  engine::GameObject* exit_prompt = nullptr;      // holds the self cross-promotion window
};

struct PromoPageObjects {
  engine::GameObject* more_apps_page = nullptr;  // inactive until the free-games button opens it
  promo::MoreAppsHandler* more_apps = nullptr;
  promo::NativeAdsHandler* native_ad = nullptr;
  promo::SelfCrossPromotionHandler* self_promo = nullptr;
};

// Builds the pages (inside the scene builder's build scope). An anchor left null skips its page.
PromoPageObjects build_promo_pages(const PromoPageAnchors& anchors);

// The descriptor URL of every promotion page (the app's --promo-url); empty by default.
void set_promo_config_url(std::string url);
const std::string& promo_config_url();

}  // namespace scenes
