/*
 * Fills the more-apps list in two stages. start adds the fixed apps of the ItemLoader and then
 * hands over to start_from_cache; updateUI rebuilds the list from _currentDesc, using cached icons
 * and downloading those it lacks. Earlier entries stay until the first usable new one is at hand,
 * so a refill in which every icon fails leaves the list as it was.
 */
#include "promo/MoreAppsHandler.h"

#include "engine/core/Engine.h"
#include "promo/ItemLoader.h"
#include "promo/MoreAppsScrollController.h"
#include "promo/RoutineWithData.h"

namespace promo {

bool MoreAppsHandler::_updatesChecked = false;
HE_STATICS_RESET({ MoreAppsHandler::_updatesChecked = false; });

void MoreAppsHandler::start() {
  show_button(false);
  loadStaticItems();
  start_from_cache();
}

void MoreAppsHandler::show_button(bool shown) {
  if (engine::Button* b = _moreAppsBtn.get()) b->game_object().set_active(shown);
}

void MoreAppsHandler::loadStaticItems() {
  ItemLoader* loader = get_component<ItemLoader>();
  if (!loader) return;
  auto* list = get_component<MoreAppsScrollController>();
  if (list) {
    for (const ItemElement& e : loader->AndroidApps) {
      if (e.AppId == own_id()) continue;
      list->AddItem(ItemContainer{e.AppIcon, e.AppName, getBtnAction(e.AppId)});
    }
    if (list->ItemCount() > 0) show_button(true);
  }
  engine::destroy(*loader, 0.1f);
}

engine::Routine MoreAppsHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    engine::log_error(prefix() + ": desciptor is NULL");
    co_return;
  }
  auto* list = get_component<MoreAppsScrollController>();
  if (!list) {
    engine::log_error(prefix() + ": no MoreAppsScrollController on " + name());
    co_return;
  }
  const MoreAppsDescriptor desc = *_currentDesc;  // this refill's list, whatever happens meanwhile
  cache().remove_icons_from(desc.AppsCount);      // icons of no entry of the list
  PixelBudget budget(kPagePixelBytes);
  bool cleared = false;
  for (int i = 0; i < desc.AppsCount; ++i) {
    // A forced refill downloads every icon even when its file exists, since files are named by
    // position and position i may now belong to another app.
    bool available = !forceReplace && cache().image_exists(i);
    if (!available) {
      RoutineWithData data(downloadImage(i));
      co_await std::move(data.routine);
      available = data.result;
    }
    if (!available) {
      engine::log_error(prefix() + ": Failded to load image");
      continue;
    }
    const AppItem& item = desc.Items[static_cast<size_t>(i)];
    std::string id = item.Id.value_or("");
    // The running app gets no entry, but it still clears the list: when it is the only usable
    // item, the fixed entries go too and the button is hidden at the end.
    if (id == own_id()) {
      if (!cleared) list->ClearList();
      cleared = true;
      continue;
    }
    // sprite() returns null both for a bad file and for an icon past the budget. Only the second
    // raises left_out, so comparing the count before and after tells them apart.
    const int left_out = budget.left_out();
    engine::SpritePtr sprite = Utils::files().sprite(i, &budget);
    if (!sprite) {
      // Logged with the reason, the file gone and fetched next time; or past the page's budget.
      if (budget.left_out() == left_out) engine::log_error(prefix() + ": Failded to load image");
      continue;
    }
    if (!cleared) list->ClearList();
    cleared = true;
    list->AddItem(ItemContainer{std::move(sprite), item.AppTitle.value_or(""), getBtnAction(id)});
  }
  if (budget.left_out() > 0)
    engine::log_error(prefix() + ": " + std::to_string(budget.left_out()) + " entries left out: their icons pass the page's " +
                      std::to_string(kPagePixelBytes >> 20) + " MiB of pixels");
  show_button(list->ItemCount() > 0);
  // A forced refill never starts the check, so a refill made for a new descriptor cannot set off
  // another download.
  if (!forceReplace && !_updatesChecked) checkForUpdates();
}

}  // namespace promo
