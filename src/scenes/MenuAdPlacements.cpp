// Ad placements of the menu panels: the main menu, and the mode, level and character screens as
// selection places. The ad set-up comes first, so that its checker is awake before any panel
// shown at start asks for a probe.
#include "ads/AdLocation.h"
#include "scenes/AdBootstrap.h"
#include "scenes/AdPlacement.h"
#include "scenes/MainMenuScene.h"

namespace scenes {

void add_menu_ad_placements(MainMenuRefs& r) {
  add_ad_bootstrap(r.canvas->world());
  add_ad_placement(*r.main_menu, AdLocation::MainMenu);
  for (engine::GameObject* selection : {r.mode_screen, r.level_selection, r.character_selection})
    if (selection) add_ad_placement(*selection, AdLocation::Selection);
}

}  // namespace scenes
