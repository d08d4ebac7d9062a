/*
 * Tests the bar before adding to it, so the scene loads in a frame after the one that filled it;
 * an empty bar takes about 3.3 seconds.
 */
#include "menus/SplashScreen.h"

void SplashScreen::update() {
  engine::Image* bar = fillBar.get();
  if (!bar) return;
  if (bar->fill_amount() < 1.0f) {
    bar->set_fill_amount(bar->fill_amount() + kFillPerSecond * engine::Time::dt());
  } else {
    engine::load_scene("MainMenu");
  }
}
