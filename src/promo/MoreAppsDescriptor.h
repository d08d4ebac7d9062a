#pragma once
#include <cstdint>
#include <vector>

#include "promo/AppItem.h"

namespace promo {

// The promotion descriptor as the more-apps page holds it.
struct MoreAppsDescriptor {
  int32_t AppsCount = 0;  // entries in Items
  int32_t Version = 0;
  std::vector<AppItem> Items;
};

}  // namespace promo
