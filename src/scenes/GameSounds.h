#pragma once
// Placeholder sounds of the game scene, synthesised at load so that no clip is null.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "scenes/LevelData.h"

namespace scenes {

struct GameSounds {
  engine::ClipRef music, pick, open, kanta, door, drawer, hardLaugh, death, footstep, fall, shot, taser, stairs, runAway;
  std::vector<engine::ClipRef> laughs, voices;
  engine::ClipRef heartbeat;                  // one "lub-dub"
  std::vector<engine::ClipRef> villainSteps;  // heavy steps on boards, taken in turn
};

// Made once per run and shared by every load of the scene.
const GameSounds& make_game_sounds();

// Makes the villains audible from where they are: their voices become placed sound on the
// voices bus, each gets heavy placed footsteps, and the player's body a heartbeat that answers
// the nearest villain that is after the player.
void wire_placed_sounds(const std::vector<engine::Ref<engine::GameObject>>& villains, engine::GameObject& player_body,
                        const GameSounds& sounds);

// Makes the rooms sound like rooms: one reverb zone per room of the level (its box from its
// storey's floor to the next; the ground storey reaches down to any depth), switched as the
// listener walks between them.
void wire_room_reverb(engine::World& w, const level::Level& lvl);

}  // namespace scenes
