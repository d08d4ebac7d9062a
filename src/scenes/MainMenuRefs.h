#pragma once
// What the "MainMenu" builder has made so far, handed from one panel builder to the next so
// that each part of the menu (and later additions: selection screens, stores, promotion pages,
// ad placements) can reach the panels and components it connects to.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

class GameTypeMain;
class MainMenuScript;
class OptionPanelManager;

namespace scenes {

struct MainMenuRefs {
  engine::GameObject* canvas = nullptr;    // the menus' canvas (panels are its children)
  MainMenuScript* script = nullptr;        // on the always-active "Main Menu Script" object

  // Panels, created hidden except main_menu.
  engine::GameObject* main_menu = nullptr;
  engine::GameObject* help = nullptr;
  engine::GameObject* how_to_play = nullptr;
  engine::GameObject* rate_prompt = nullptr;
  engine::GameObject* exit_prompt = nullptr;
  engine::GameObject* exit_prompt_box = nullptr;  // the exit prompt's box (a promotion window sits above it)
  engine::GameObject* privacy_prompt = nullptr;
  engine::GameObject* no_internet = nullptr;
  engine::GameObject* mode_screen = nullptr;
  GameTypeMain* mode = nullptr;
  engine::GameObject* options = nullptr;
  OptionPanelManager* options_manager = nullptr;
  engine::GameObject* settings = nullptr;
  engine::GameObject* tips = nullptr;
  engine::GameObject* loading = nullptr;
  engine::GameObject* level_selection = nullptr;      // filled by the level screen
  engine::GameObject* character_selection = nullptr;  // filled by the character screen
  engine::GameObject* coin_store = nullptr;           // filled by the coin store
  engine::GameObject* video_store = nullptr;          // filled by the video store
  engine::GameObject* free_games = nullptr;           // the more-apps page behind Free games

  // Main-menu buttons that open the panels above.
  engine::Button* play_button = nullptr;
  engine::Button* options_button = nullptr;
  engine::Button* settings_button = nullptr;
  engine::Button* privacy_button = nullptr;
  engine::Button* characters_button = nullptr;
  engine::Button* coin_store_button = nullptr;
  engine::Button* videos_button = nullptr;
  engine::Button* free_games_button = nullptr;
};

}  // namespace scenes
