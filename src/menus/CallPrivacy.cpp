/*
 * A missing key reads as 0, so a first run shows the privacy panel and keeps the loading screen
 * off.
 */
#include "menus/CallPrivacy.h"

#include "engine/platform/SettingsStore.h"
#include "state/SavedKeys.h"

void CallPrivacy::start() {
  bool accepted = world().service<engine::SettingsStore>().get_int(saved_keys::kPrivacyPanel, 0) == 1;
  if (Privacy_Panel) Privacy_Panel->set_active(!accepted);
  if (LoadingScreen) LoadingScreen->set_active(accepted);
}
