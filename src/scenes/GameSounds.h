#pragma once
// Placeholder sounds of the game scene, synthesised at load so that no clip is null.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "scenes/LevelData.h"

class Detection;

namespace scenes {

// A villain's own voice: its laughs on sighting, its attack cry at the capture (with the
// capture's sting under it) and its breathing.
struct VillainVoice {
  std::vector<engine::ClipRef> laughs;
  engine::ClipRef attack;  // named "hardLoughing", the clip the capture plays (the cry alone)
  std::vector<engine::ClipRef> breaths;
};

struct GameSounds {
  engine::ClipRef music, pick, open, kanta, door, drawer, hardLaugh, death, footstep, fall, shot, taser, stairs, runAway;
  std::vector<engine::ClipRef> laughs, voices;
  engine::ClipRef heartbeat;                  // one "lub-dub"
  std::vector<engine::ClipRef> villainSteps;  // heavy steps on boards, taken in turn
  engine::ClipRef captureSting;      // flat, at the capture, beside the villain's cry
  engine::ClipRef captureStingSoft;  // the same with the low capture scare: duller, slower to swell
  // The house's own events: the boat engine starting and then running (a loop), the safe's
  // keypad keys (taken in turn) and its accepting the code, coins springing out of the chest,
  // the main door's planks prised off.
  engine::ClipRef boatEngineStart, boatEngineRun;
  std::vector<engine::ClipRef> keypadBeeps;
  engine::ClipRef keypadAccept, chestCoins, planksPrised;
  std::vector<VillainVoice> villainVoices;    // one per character, in character order
  // The player's steps on each floor, taken in turn.
  std::vector<engine::ClipRef> stepsWood, stepsTile, stepsGrass, stepsJetty;
};

// Made once per run and shared by every load of the scene.
const GameSounds& make_game_sounds();
// The menus' music loop, made once per run (on its own: the menus need nothing else).
engine::ClipRef make_menu_music();

// Makes the villains audible from where they are: their voices become placed sound on the
// voices bus, each speaks with its character's own voice (`villains` in character order) and
// breathes, each gets heavy placed footsteps, and the player's body a heartbeat that answers
// the nearest villain that is after the player.
void wire_placed_sounds(const std::vector<engine::Ref<engine::GameObject>>& villains, engine::GameObject& player_body,
                        const GameSounds& sounds);

// Captions of the villains' sounds (their steps, laughter and breathing, where they come from)
// in a strip on `canvas`, shown while the captions option is on. After wire_placed_sounds.
void wire_captions(engine::GameObject& canvas, const std::vector<engine::Ref<engine::GameObject>>& villains);

struct House;

// The sounds of the game's own moments, each played where it happens, watching the game rather
// than changing its rules:
// - the capture's sting, flat on the effects bus and started with the villain's capture cry
//   (the "hardLoughing" its voice plays), so it sits on the capture's frame, unmuffled; with the
//   low capture scare (ControlSettings::scare_low) the soft sting at kLowScareGain;
// - the boat engine starting and then running (a loop) while the boat runs, from the boat;
// - a beep for each press of the safe's keypad, and the keypad taking the code;
// - coins springing out of the opened chest, from the chest;
// - the main door's planks prised off, from the planks.
// With a Captions component on `canvas` each of them but the sting gets its caption line.
// After wire_placed_sounds, wire_lock_controller and wire_captions.
void wire_event_sounds(engine::World& w, const House& house, const engine::Ref<Detection>& detection,
                       const std::vector<engine::Ref<engine::GameObject>>& villains, const GameSounds& sounds,
                       engine::GameObject* canvas);
// The capture sting's level with the low capture scare (-12 dB).
inline constexpr float kLowScareGain = 0.25f;
// Where a villain's voice and breath come from: its mouth, this far above its feet (m).
inline constexpr float kVillainMouthHeight = 1.6f;

// Makes the rooms sound like rooms: one reverb zone per room of the level (its box from its
// storey's floor to the next; the ground storey reaches down to any depth), switched as the
// listener walks between them.
void wire_room_reverb(engine::World& w, const level::Level& lvl);

// The player's steps sound of the floor underfoot: the level's floors by their material (tile,
// grass or earth, planks, else wood), the stairs wood, and a room that sounds tiled (its reverb)
// tiled underfoot too. `player_body` holds the step source (the one playing `sounds.footstep`).
void wire_player_footsteps(const level::Level& lvl, engine::GameObject& player_body, const GameSounds& sounds);

}  // namespace scenes
