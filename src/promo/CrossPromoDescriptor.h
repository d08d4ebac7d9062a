#pragma once
#include <cstdint>
#include <vector>

#include "promo/AppItem.h"

namespace promo {

// The promotion descriptor as the native ad and the self cross-promotion window hold it.
struct CrossPromoDescriptor {
  int32_t AppsCount = 0;  // entries in Items
  int32_t Version = 0;
  std::vector<AppItem> Items;
};

}  // namespace promo
