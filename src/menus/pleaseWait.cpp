/*
 * Adds to the bar before testing it, so the load is requested in the very frame that fills it,
 * after about 2.9 seconds from empty.
 */
#include "menus/pleaseWait.h"

void pleaseWait::update() {
  engine::Image* bar = LoadingBar.get();
  if (!bar) return;
  bar->set_fill_amount(bar->fill_amount() + kFillPerSecond * engine::Time::dt());
  if (bar->fill_amount() >= 1.0f) engine::load_scene("GamePlay");
}
