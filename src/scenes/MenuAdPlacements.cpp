// Ad placements of the menu panels (the main menu and the selection screens) go here; the menu
// shows none yet.
#include "scenes/MainMenuScene.h"

namespace scenes {

void add_menu_ad_placements(MainMenuRefs&) {}

}  // namespace scenes
