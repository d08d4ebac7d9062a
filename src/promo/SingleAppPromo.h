#pragma once
// The refill shared by the native ad and the self cross-promotion window: one randomly chosen
// app's icon on `PromoImage`, its store page on the buttons.
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "promo/CrossPromoDescriptor.h"
#include "promo/PromoPage.h"
#include "promo/RoutineWithData.h"

namespace promo {

class SingleAppPromo : public PromoPage<CrossPromoDescriptor> {
 public:
  engine::Ref<engine::Image> PromoImage;
  engine::Ref<engine::Button> PlayBtn;
  int32_t randomNumberofApps = 0;  // index of the chosen entry
  std::string id;                  // its Id

  void start() override { start_from_cache(); }

 protected:
  // The buttons that open the chosen app's page.
  virtual std::vector<engine::Button*> store_buttons() const { return {PlayBtn.get()}; }
  engine::SpritePtr icon(int index) const { return cache().sprite(index); }

  // Steps: icons missing (or all, when forced) are downloaded; one entry is chosen; the image
  // shows its icon (hidden for the running app itself); each store button gets this
  // component's one action, replacing the one of an earlier refill (the scene's own bindings
  // stay). An empty list hides the image and removes the action.
  engine::Routine updateUI(bool forceReplace) override {
    if (!_currentDesc) {
      engine::log_error(prefix() + ": desciptor is NULL");
      co_return;
    }
    const CrossPromoDescriptor desc = *_currentDesc;
    cache().remove_icons_from(desc.AppsCount);  // icons of no entry of the list
    for (int i = 0; i < desc.AppsCount; ++i) {
      if (!forceReplace && cache().image_exists(i)) continue;
      RoutineWithData data(downloadImage(i));
      co_await std::move(data.routine);
      if (!data.result) engine::log_error(prefix() + ": Failded to load image");
    }
    remove_actions();
    engine::Image* image = PromoImage.get();
    if (desc.AppsCount <= 0 || desc.Items.empty()) {
      if (image) image->set_enabled(false);
    } else {
      randomNumberofApps = engine::Random::range(0, static_cast<int>(desc.Items.size()));
      id = desc.Items[static_cast<size_t>(randomNumberofApps)].Id.value_or("");
      if (image) {
        if (id == own_id()) {
          image->set_enabled(false);
        } else {
          image->set_enabled(true);
          image->sprite = icon(randomNumberofApps);  // null (logged) when it cannot be loaded
        }
      }
      for (engine::Button* b : store_buttons())
        if (b) actions_.push_back({engine::Ref<engine::Button>(b), b->on_click.add_listener(getBtnAction(id))});
    }
    if (!forceReplace && !updates_checked()) checkForUpdates();
  }

 private:
  void remove_actions() {
    for (auto& [button, listener] : actions_)
      if (engine::Button* b = button.get()) b->on_click.remove_listener(listener);
    actions_.clear();
  }
  std::vector<std::pair<engine::Ref<engine::Button>, int>> actions_;
};

}  // namespace promo
