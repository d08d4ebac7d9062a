/*
 * Defines the update-check flag that all these windows share, with its reset.
 */
#include "promo/SelfCrossPromotionHandler.h"

#include "engine/core/Statics.h"

namespace promo {

bool SelfCrossPromotionHandler::_updatesChecked = false;
HE_STATICS_RESET({ SelfCrossPromotionHandler::_updatesChecked = false; });

}  // namespace promo
