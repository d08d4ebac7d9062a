#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "promo/MoreAppsDescriptor.h"
#include "promo/PromoPage.h"
#include "promo/Utils.h"

namespace promo {

class MoreAppsScrollController;

// The more-apps page: a list of every promoted app with an icon (the running app left out),
// filled from the cache at start, then refreshed once per run from the descriptor download.
// Needs a MoreAppsScrollController on its object; an ItemLoader there adds fixed apps first.
// The more-apps button is shown only while the list has entries.
class MoreAppsHandler : public PromoPage<MoreAppsDescriptor> {
 public:
  static bool _updatesChecked;  // a descriptor download was started in this run (all pages)

  engine::Ref<engine::Button> _moreAppsBtn;

  void start() override;

 protected:
  const PromoCacheFiles& cache() const override { return Utils::files(); }
  bool& updates_checked() const override { return _updatesChecked; }
  engine::Routine updateUI(bool forceReplace) override;
  engine::Routine run_update_rule(std::string text) override { return updateMoreAppsPage(std::move(text)); }

 private:
  engine::Routine updateMoreAppsPage(std::string text) { return apply_update_rule(std::move(text)); }
  void loadStaticItems();
  void show_button(bool shown);
};

}  // namespace promo
