/*
 * Refills the linked text on every enable, if it still exists.
 */
#include "scenes/HowToPlayText.h"

#include "scenes/GameHudKeys.h"

namespace scenes {

void HowToPlayText::on_enable() {
  if (engine::Text* t = text.get()) t->text = how_to_play_text();
}

}  // namespace scenes
