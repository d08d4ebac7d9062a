#pragma once
#include <filesystem>
#include <string>

#include "engine/core/World.h"

namespace scenes {

inline constexpr const char* kGamePlaySceneName = "GamePlay";
inline constexpr int kGamePlayBuildIndex = 2;
// Where a refused level sends the player.
inline constexpr const char* kMenuSceneName = "MainMenu";

// Builds the game scene from the level file (level::house_file() unless set_level_file chose
// another). A level file that is refused builds nothing of the house: the error is logged, shown
// on screen, and the main menu is loaded (when there is one).
void build_gameplay_scene(engine::World& w);

// Nights a game can have (one day panel each), and the spare nights of a new game started by the
// game scene itself: the menus' easy difficulty.
inline constexpr int kMaxNights = 5;
inline constexpr int kNewGameSpareNights = 4;

// Called by each build: when the saved values hold no game to go on with (nothing saved yet, a
// night index and spare nights that no game of kMaxNights reaches, or the nights of a game that
// ended: FinishedGame), saves a new game on easy, night index 0 with kNewGameSpareNights spare,
// and returns true. A game the menus started, or one under way, is kept.
bool start_new_game_if_finished();
// Saves a new game: night index 0 with `spare_nights` spare [Limit: 0..kMaxNights - 1].
void start_new_game(int spare_nights);

// The level file the next builds read (tests, tools); empty: the shipped house.
void set_level_file(std::filesystem::path file);
// The last refusal's message ("" after a good build).
const std::string& last_level_error();

}  // namespace scenes
