/*
 * Builds the menu scene and joins its parts. One MainMenuRefs, local to the build, passes through
 * the builders, which store pointers to what they make. connect_main_menu then reads those
 * pointers to give the components their panels and the buttons their clicks. It dereferences most
 * of them untested, so the builders must have run before it.
 */
#include "scenes/MainMenuScene.h"

#include "menus/GameTypeMain.h"
#include "menus/MainMenuScript.h"
#include "menus/OptionPanelManager.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SaveProblemStrip.h"
#include "scenes/SelectionScreens.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

void connect_main_menu(MainMenuRefs& r) {
  MainMenuScript& s = *r.script;
  s.helpScreen = *r.help;
  s.MainMenu = *r.main_menu;
  s.exit_Panel = *r.exit_prompt;
  s.rate_Us_Panel = *r.rate_prompt;
  s.NoInternetConnect = *r.no_internet;
  s.HowToPlay = *r.how_to_play;

  r.options_manager->Tips_Panel = *r.tips;

  GameTypeMain& m = *r.mode;
  m.LeveSelectionPanel = *r.level_selection;
  m.LoadingPanel = *r.loading;
  m.tipsPanel = *r.tips;

  GameObject& menu = *r.main_menu;
  switch_on_click(*r.play_button, r.mode_screen, &menu);
  // Each pair is a button and the panel that replaces the main menu. Play stays out of the loop
  // because build_main_menu_panel already bound its handler, leaving only the switch to add.
  for (auto [b, panel] : {std::pair{r.options_button, r.options}, std::pair{r.settings_button, r.settings},
                          std::pair{r.characters_button, r.character_selection},
                          std::pair{r.coin_store_button, r.coin_store}, std::pair{r.videos_button, r.video_store}}) {
    bind(*b, s, &MainMenuScript::PlaySound);
    switch_on_click(*b, panel, &menu);
  }
  bind(*r.privacy_button, s, &MainMenuScript::PlaySound);
  // Null as the panel to hide keeps the main menu active behind the prompt.
  switch_on_click(*r.privacy_button, r.privacy_prompt, nullptr);
}

void build_main_menu_scene(World& w) {
  MainMenuRefs r;
  // Created outside the canvas, so hiding a menu panel cannot deactivate the script.
  GameObject& script_object = w.create("Main Menu Script");
  MainMenuScript& script = script_object.add_component<MainMenuScript>();
  script.BtnClickClip = menu_click_clip();
  script.mmSound = menu_music_clip();
  script.buttonClicksound = menu_ui_clip();
  script.StoreLinkPrefix = menu_settings().store_link_prefix;
  script.DeveloperPageUrl = menu_settings().developer_page_url;
  r.script = &script;

  GameObject& root = w.create("Menu Canvas");
  canvas(root);
  // Made first so that later panels draw over it, and it takes no pointer.
  screen(root, "Backdrop", palette::kBackdrop).get_component<Image>()->raycast_target = false;
  r.canvas = &root;

  build_main_menu_panel(r);
  build_info_panels(r);
  build_mode_screen(r);
  build_play_panels(r);
  build_selection_panels(r);
  build_selection_screens(r);   // levels, characters and the two coin stores
  add_menu_promotion_pages(r);  // the more-apps page and the sponsored card, under the prompts
  build_menu_prompts(r);
  add_exit_promotion(r);        // the promotion window above the exit prompt
  connect_main_menu(r);
  add_menu_ad_placements(r);
  add_save_problem_notice(root);  // last: drawn above every panel
}

}  // namespace scenes
