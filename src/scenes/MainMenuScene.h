#pragma once
#include "engine/core/World.h"
#include "scenes/MainMenuRefs.h"

namespace scenes {

inline constexpr const char* kMainMenuSceneName = "MainMenu";
inline constexpr int kMainMenuBuildIndex = 1;

// The menu scene: the always-active MainMenuScript object and every menu panel on one canvas.
// Built in parts, in this order (each part in its own file, each adding to `refs`):
void build_main_menu_scene(engine::World& world);

void build_main_menu_panel(MainMenuRefs& refs);   // MainMenuPanels.cpp: the main menu's buttons
void build_info_panels(MainMenuRefs& refs);       // MainMenuPanels.cpp: help, how to play
void build_mode_screen(MainMenuRefs& refs);       // ModeScreen.cpp: GameTypeMain
void build_play_panels(MainMenuRefs& refs);       // PlayPanels.cpp: options, settings, tips, loading
void build_selection_panels(MainMenuRefs& refs);  // SelectionPanels.cpp: levels, characters, stores
void add_menu_promotion_pages(MainMenuRefs& refs);  // MenuPromotion.cpp: more-apps page, sponsored card
void build_menu_prompts(MainMenuRefs& refs);      // MainMenuPanels.cpp: rate, exit, privacy, no internet
void add_exit_promotion(MainMenuRefs& refs);      // MenuPromotion.cpp: the window above the exit prompt
void connect_main_menu(MainMenuRefs& refs);       // MainMenuScene.cpp: main-menu buttons to their panels
void add_menu_ad_placements(MainMenuRefs& refs);  // MenuAdPlacements.cpp: ad placement panels

}  // namespace scenes
