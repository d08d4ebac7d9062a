// The panels that the level screen, the character screen and the two coin stores fill: each is a full screen with a title and Back (to the main menu, or to
// the mode screen for the levels). Their contents are added by their own builders, which find
// the panels in MainMenuRefs.
#include "menus/MainMenuScript.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuWidgets.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

namespace {

GameObject& selection_panel(MainMenuRefs& r, const std::string& name, const std::string& title, GameObject* back_to) {
  GameObject& panel = screen(*r.canvas, name, palette::kBackdrop, false);
  label(panel, "Title", {0.0f, -300.0f}, {900.0f, 64.0f}, title, 44, palette::kTitle, TextAnchor::MiddleCenter, true);
  Button& back = button(panel, "Back", {-480.0f, 300.0f}, {220.0f, 60.0f}, "Back", 26, palette::kButtonQuiet);
  bind(back, *r.script, &MainMenuScript::PlaySound);
  switch_on_click(back, back_to, &panel);
  group(panel, &back, &back);
  return panel;
}

}  // namespace

void build_selection_panels(MainMenuRefs& r) {
  r.level_selection = &selection_panel(r, "Level Selection Panel", "Choose a level", r.mode_screen);
  r.character_selection = &selection_panel(r, "Character Selection Panel", "Choose your villain", r.main_menu);
  r.coin_store = &selection_panel(r, "Coin Store Panel", "Coin store", r.main_menu);
  r.video_store = &selection_panel(r, "Video Store Panel", "Free coins", r.main_menu);
}

}  // namespace scenes
