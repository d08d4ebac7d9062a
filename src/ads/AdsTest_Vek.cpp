/*
 * Switches panels by activating one and deactivating the other; an unset panel reference is
 * skipped, not an error.
 */
#include "ads/AdsTest_Vek.h"

#include "engine/core/World.h"

void AdsTest_Vek::BtnMainMenu() {
  if (MainMenu) MainMenu->set_active(true);
  if (Selection) Selection->set_active(false);
}

void AdsTest_Vek::BtnSelection() {
  if (MainMenu) MainMenu->set_active(false);
  if (Selection) Selection->set_active(true);
}

void AdsTest_Vek::BtnGamePlay() { world().load_scene("GamePlay"); }
