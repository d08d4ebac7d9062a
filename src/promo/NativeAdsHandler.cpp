/*
 * Defines the update-check flag that all native ads share, with its reset.
 */
#include "promo/NativeAdsHandler.h"

#include "engine/core/Statics.h"

namespace promo {

bool NativeAdsHandler::_updatesChecked = false;
HE_STATICS_RESET({ NativeAdsHandler::_updatesChecked = false; });

}  // namespace promo
