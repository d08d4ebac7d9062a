#pragma once
// Placeholder sounds of the game scene, synthesised at load so that no clip is null.
#include <vector>

#include "engine/audio/AudioClip.h"

namespace scenes {

struct GameSounds {
  engine::ClipRef music, pick, open, kanta, door, drawer, hardLaugh, death, footstep, fall, shot, taser, stairs, runAway;
  std::vector<engine::ClipRef> laughs, voices;
};

// Made once per run and shared by every load of the scene.
const GameSounds& make_game_sounds();

}  // namespace scenes
