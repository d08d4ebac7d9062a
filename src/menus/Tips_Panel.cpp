/*
 * Hides the tips object and then shows the loading panel, if one is set.
 */
#include "menus/Tips_Panel.h"

void Tips_Panel::Btn_Tips_Next() {
  game_object().set_active(false);
  if (Loading_Panel) Loading_Panel->set_active(true);
}
