#pragma once
#include "promo/NativeAdsUtils.h"
#include "promo/SingleAppPromo.h"

namespace promo {

// The native ad: one promoted app's icon (`PromoImage`) and a play button (`PlayBtn`) that
// opens its store page; filled from the cache at start, refreshed once per run.
class NativeAdsHandler : public SingleAppPromo {
 public:
  static bool _updatesChecked;  // a descriptor download was started in this run (all native ads)

 protected:
  const PromoCacheFiles& cache() const override { return NativeAdsUtils::files(); }
  bool& updates_checked() const override { return _updatesChecked; }
  engine::Routine run_update_rule(std::string text) override { return updateNativeAds(std::move(text)); }

 private:
  engine::Routine updateNativeAds(std::string text) { return apply_update_rule(std::move(text)); }
};

}  // namespace promo
