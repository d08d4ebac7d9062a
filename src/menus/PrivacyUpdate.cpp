#include "menus/PrivacyUpdate.h"

#include "engine/platform/SettingsStore.h"
#include "menus/MenuLinks.h"
#include "state/SavedKeys.h"

void PrivacyUpdate::AcceptPrivacy() {
  // Flushed at once: a consent must not be lost when the app is killed before the next save.
  engine::SettingsStore& store = world().service<engine::SettingsStore>();
  store.set_int(saved_keys::kPrivacyPanel, 1);
  store.flush();
  if (MainMenu) MainMenu->set_active(true);
  game_object().set_active(false);
}

void PrivacyUpdate::DeclinePrivacy() {
  if (MainMenu) MainMenu->set_active(true);
  game_object().set_active(false);
}

void PrivacyUpdate::VisitPrivacy() { menu_links::Open(PrivacyPolicyUrl, "The privacy policy page"); }
