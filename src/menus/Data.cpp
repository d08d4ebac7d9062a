/*
 * RewardedAdWatched passes the stored number to the live panel and leaves it stored, so a second
 * call names the same character.
 */
#include "menus/Data.h"

#include "menus/ItemSelectionMain.h"

int Data::value = 0;

HE_STATICS_RESET({ Data::value = 0; });

void Data::start() { game_object().dont_destroy_on_load(); }

void Data::RewardedAdWatched() {
  if (value < 1 || value > 4) return;
  if (ItemSelectionMain* panel = ItemSelectionMain::Instance.get()) panel->UnlockPlayerByVideo(value);
}
