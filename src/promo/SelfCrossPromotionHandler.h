#pragma once
#include "promo/SelfCrossPromoUtils.h"
#include "promo/SingleAppPromo.h"

namespace promo {

// The self cross-promotion window: one promoted app's icon (`PromoImage`) with a play button
// (`PlayBtn`) and an OK button (`OkBtn`), both opening its store page.
class SelfCrossPromotionHandler : public SingleAppPromo {
 public:
  static bool _updatesChecked;  // a descriptor download was started in this run (all windows)

  engine::Ref<engine::Button> OkBtn;

 protected:
  const PromoCacheFiles& cache() const override { return SelfCrossPromoUtils::files(); }
  bool& updates_checked() const override { return _updatesChecked; }
  engine::Routine run_update_rule(std::string text) override { return updateMoreAppsPage(std::move(text)); }
  std::vector<engine::Button*> store_buttons() const override { return {PlayBtn.get(), OkBtn.get()}; }

 private:
  engine::Routine updateMoreAppsPage(std::string text) { return apply_update_rule(std::move(text)); }
};

}  // namespace promo
