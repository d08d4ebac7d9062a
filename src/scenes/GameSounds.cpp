#include "scenes/GameSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "game/villain/OrvellaControl.h"
#include "sound/Heartbeat.h"
#include "sound/PlacedFootsteps.h"
#include "sound/ReverbZones.h"

namespace scenes {

using namespace engine;
using namespace engine::synth;

namespace {

ClipRef shaped(std::string name, ToneDesc d, Envelope e) { return envelope(*tone(std::move(name), d), e); }

// A wavering laugh: falling saw bursts.
ClipRef laugh(std::string name, float pitch, int bursts) {
  std::vector<Layer> layers;
  for (int i = 0; i < bursts; ++i) {
    ToneDesc d{pitch * (1.0f - 0.04f * i), pitch * 0.8f, 0.16f, 0.45f, Wave::Saw};
    layers.push_back({shaped("ha", d, {0.01f, 0.05f, 0.6f, 0.06f}), 1.0f, 0.22f * i});
  }
  return mix(std::move(name), layers);
}

// A heavy step on wooden boards: a low thump under the scuff of the sole, and a short knock
// of the board itself whose pitch varies step to step.
ClipRef heavy_step(std::string name, uint32_t seed, float board_hz) {
  return mix(std::move(name),
             {{shaped("thump", {85.0f, 45.0f, 0.16f, 0.7f, Wave::Sine}, {0.002f, 0.04f, 0.25f, 0.1f}), 1.0f},
              {envelope(*noise("scuff", 0.14f, 0.5f, seed, 0.75f), {0.002f, 0.03f, 0.2f, 0.09f}), 0.8f},
              {shaped("board", {board_hz, board_hz * 0.9f, 0.09f, 0.25f, Wave::Triangle}, {0.001f, 0.02f, 0.2f, 0.06f}),
               0.6f}});
}

GameSounds make() {
  GameSounds s;
  // A low drone with a slow beat: the house at night.
  ClipRef low = tone("drone low", {55.0f, 55.0f, 8.0f, 0.25f, Wave::Sine});
  ClipRef beat = tone("drone beat", {55.6f, 55.6f, 8.0f, 0.2f, Wave::Sine});
  ClipRef air = noise("drone air", 8.0f, 0.05f, 7, 0.97f);
  s.music = mix("GP_BGSound", {{low, 1.0f}, {beat, 1.0f}, {air, 1.0f}});
  s.pick = shaped("ObjectPickSound", {880.0f, 1320.0f, 0.12f, 0.35f, Wave::Triangle}, {0.005f, 0.02f, 0.5f, 0.05f});
  s.open = mix("GenericOpen", {{envelope(*noise("clunk", 0.25f, 0.5f, 3, 0.8f), {0.002f, 0.05f, 0.3f, 0.15f}), 1.0f},
                               {shaped("click", {300.0f, 180.0f, 0.1f, 0.4f, Wave::Square}, {0.002f, 0.02f, 0.2f, 0.05f}), 0.6f}});
  s.kanta = mix("KantaDoorSound", {{envelope(*noise("grind", 1.2f, 0.4f, 5, 0.9f), {0.05f, 0.2f, 0.7f, 0.3f}), 1.0f},
                                   {shaped("rumble", {70.0f, 50.0f, 1.2f, 0.3f, Wave::Saw}, {0.05f, 0.1f, 0.8f, 0.3f}), 0.7f}});
  s.door = shaped("doorOpenSound", {420.0f, 260.0f, 0.6f, 0.25f, Wave::Saw}, {0.05f, 0.1f, 0.6f, 0.3f});
  s.drawer = envelope(*noise("DrawOpenSound", 0.4f, 0.35f, 9, 0.6f), {0.02f, 0.1f, 0.5f, 0.15f});
  s.laughs = {laugh("laugh 0", 330.0f, 5), laugh("laugh 1", 260.0f, 6), laugh("laugh 2", 390.0f, 4)};
  s.hardLaugh = laugh("hardLoughing", 220.0f, 10);
  s.death = shaped("HumanDeathSound", {520.0f, 140.0f, 1.6f, 0.45f, Wave::Saw}, {0.02f, 0.3f, 0.7f, 0.6f});
  s.footstep = envelope(*noise("footstep", 0.18f, 0.35f, 11, 0.85f), {0.005f, 0.05f, 0.3f, 0.08f});
  s.fall = mix("FallSound", {{envelope(*noise("thud", 0.35f, 0.7f, 13, 0.9f), {0.002f, 0.06f, 0.3f, 0.2f}), 1.0f},
                             {shaped("clank", {620.0f, 380.0f, 0.25f, 0.3f, Wave::Square}, {0.002f, 0.03f, 0.2f, 0.15f}), 0.5f}});
  s.shot = envelope(*noise("ShotGunSound", 0.6f, 0.9f, 17, 0.3f), {0.001f, 0.08f, 0.25f, 0.4f});
  s.taser = shaped("TaserBulletSound", {1800.0f, 900.0f, 0.4f, 0.3f, Wave::Square}, {0.002f, 0.05f, 0.5f, 0.2f});
  s.stairs = envelope(*noise("UpStairsSound", 0.5f, 0.3f, 19, 0.8f), {0.01f, 0.1f, 0.4f, 0.2f});
  s.runAway = mix("RunAwaySound", {{shaped("gasp", {300.0f, 500.0f, 0.8f, 0.3f, Wave::Triangle}, {0.05f, 0.2f, 0.6f, 0.3f}), 1.0f},
                                   {envelope(*noise("breath", 0.8f, 0.2f, 23, 0.7f), {0.1f, 0.2f, 0.5f, 0.3f}), 1.0f}});
  s.voices = {shaped("voice 0", {180.0f, 150.0f, 0.7f, 0.25f, Wave::Triangle}, {0.05f, 0.2f, 0.5f, 0.3f}),
              shaped("voice 1", {200.0f, 240.0f, 0.6f, 0.25f, Wave::Triangle}, {0.05f, 0.2f, 0.5f, 0.3f})};
  s.heartbeat = mix("heartbeat", {{shaped("lub", {62.0f, 48.0f, 0.12f, 0.8f, Wave::Sine}, {0.004f, 0.03f, 0.4f, 0.07f}), 1.0f},
                                  {shaped("dub", {58.0f, 44.0f, 0.1f, 0.6f, Wave::Sine}, {0.004f, 0.03f, 0.4f, 0.06f}), 1.0f, 0.22f}});
  s.villainSteps = {heavy_step("villain step 0", 31, 180.0f), heavy_step("villain step 1", 37, 150.0f),
                    heavy_step("villain step 2", 41, 205.0f)};
  return s;
}

}  // namespace

const GameSounds& make_game_sounds() {
  static const GameSounds sounds = make();
  return sounds;
}

void wire_placed_sounds(const std::vector<Ref<GameObject>>& villains, GameObject& player_body, const GameSounds& sounds) {
  for (const Ref<GameObject>& r : villains) {
    GameObject* v = r.get();
    if (!v) continue;
    for (AudioSource* voice : v->get_components<AudioSource>()) {
      voice->spatial_blend = 1.0f;
      voice->bus = AudioBus::Voices;
      voice->min_distance = 2.0f;
      voice->max_distance = 30.0f;
    }
    PlacedFootsteps& steps = v->add_component<PlacedFootsteps>();
    steps.steps = sounds.villainSteps;
    steps.stride = 0.8f;
  }
  Heartbeat& heart = player_body.add_component<Heartbeat>();
  heart.beat = sounds.heartbeat;
  heart.villains = villains;
  heart.hunting = [](const GameObject& v) {
    const OrvellaControl* legs = v.get_component<OrvellaControl>();
    return legs && legs->RunAnim;
  };
}

void wire_room_reverb(World& w, const level::Level& lvl) {
  ReverbZones& zones = w.create("RoomReverb").add_component<ReverbZones>();
  for (const level::Room& room : lvl.rooms) {
    const float floor = room.storey * lvl.storey_height;
    const float bottom = room.storey == 0 ? -1000.0f : floor;
    zones.zones.push_back({room.name, Vec3{room.min.x, bottom, room.min.y},
                           Vec3{room.max.x, floor + lvl.storey_height, room.max.y}, room.reverb});
  }
}

}  // namespace scenes
