#pragma once
// The pictures of the game screen's end panels, drawn once per run: the open main door under
// the moon, the boat on the lake, the pantry doors shut with the red light behind them.
#include "engine/ui/Sprite.h"

namespace scenes {

engine::SpritePtr main_door_escape_sprite();
engine::SpritePtr boat_escape_sprite();
engine::SpritePtr game_over_sprite();

}  // namespace scenes
