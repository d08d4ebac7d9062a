#include "scenes/GameSounds.h"

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"
#include "figures/StandIn.h"
#include "game/flow/BoatRun.h"
#include "game/interaction/Detection.h"
#include "game/villain/OrvellaControl.h"
#include "game/villain/OrvellaDetection.h"
#include "game/villain/OrvellaDetection2.h"
#include "scenes/CaptionStrip.h"
#include "scenes/HouseBuilder.h"
#include "scenes/WorldButton.h"
#include "sound/BoatEngine.h"
#include "sound/Breathing.h"
#include "sound/Captions.h"
#include "sound/FloorFootsteps.h"
#include "sound/Heartbeat.h"
#include "sound/PlacedFootsteps.h"
#include "sound/ReverbZones.h"
#include "sound/SoundCue.h"
#include "state/ControlSettings.h"

namespace scenes {

using namespace engine;
using namespace engine::synth;

namespace {

ClipRef shaped(std::string name, ToneDesc d, Envelope e) { return envelope(*tone(std::move(name), d), e); }
ClipRef burst(std::string name, float seconds, uint32_t seed, float smoothing, Envelope e, float amplitude = 0.6f) {
  return envelope(*noise(std::move(name), seconds, amplitude, seed, smoothing), e);
}
ClipRef named(std::string name, const ClipRef& c) {
  return AudioClip::create(std::move(name), c->channels(), c->sample_rate(), c->samples());
}

// --- Footsteps. Each floor has three steps, taken in turn, so that a walk never repeats one.

// Wood: a dull thump of the heel, the board's knock and the scuff of the sole.
ClipRef wood_step(std::string name, uint32_t seed, float board_hz) {
  return normalized(*mix(std::move(name),
                         {{shaped("heel", {110.0f, 60.0f, 0.09f, 0.8f, Wave::Sine}, {0.002f, 0.03f, 0.2f, 0.05f}), 0.7f},
                          {bandpass(*burst("knock", 0.12f, seed, 0.0f, {0.001f, 0.02f, 0.15f, 0.08f}), board_hz, 4.0f), 1.4f},
                          {lowpass(*burst("scuff", 0.15f, seed + 1, 0.5f, {0.01f, 0.03f, 0.3f, 0.09f}, 0.3f), 1800.0f), 0.5f}}),
                    0.55f);
}
// Tile: a hard click of the heel that rings a little, little body.
ClipRef tile_step(std::string name, uint32_t seed, float ring_hz) {
  return normalized(*mix(std::move(name),
                         {{highpass(*burst("click", 0.03f, seed, 0.0f, {0.0005f, 0.006f, 0.1f, 0.02f}), 2500.0f), 1.0f},
                          {shaped("ring", {ring_hz, ring_hz * 0.995f, 0.2f, 0.35f, Wave::Sine}, {0.0005f, 0.04f, 0.3f, 0.15f}), 1.0f},
                          {bandpass(*burst("grit", 0.1f, seed + 1, 0.0f, {0.0005f, 0.01f, 0.2f, 0.08f}), ring_hz * 1.7f, 6.0f), 0.6f},
                          {shaped("heel", {160.0f, 120.0f, 0.04f, 0.4f, Wave::Sine}, {0.001f, 0.01f, 0.2f, 0.03f}), 0.4f}}),
                    0.5f);
}
// Grass: a soft swish of blades, no knock, slow to rise.
ClipRef grass_step(std::string name, uint32_t seed) {
  ClipRef swish = bandpass(*burst("swish", 0.28f, seed, 0.0f, {0.04f, 0.06f, 0.5f, 0.15f}), 3200.0f, 0.8f);
  ClipRef crush = lowpass(*burst("crush", 0.2f, seed + 1, 0.6f, {0.02f, 0.05f, 0.3f, 0.1f}), 700.0f);
  return normalized(*mix(std::move(name), {{swish, 1.0f}, {crush, 0.6f, 0.03f}}), 0.35f);
}
// Jetty: a hollow plank over water: a low boom of the board, a loose knock, a short creak.
ClipRef jetty_step(std::string name, uint32_t seed, float plank_hz) {
  ClipRef boom = bandpass(*burst("boom", 0.3f, seed, 0.0f, {0.001f, 0.05f, 0.3f, 0.2f}), plank_hz, 9.0f);
  ClipRef knock = bandpass(*burst("knock", 0.06f, seed + 1, 0.0f, {0.001f, 0.01f, 0.2f, 0.04f}), plank_hz * 3.1f, 5.0f);
  ClipRef creak = bandpass(*clicks("creak", 90.0f, 60.0f, 0.12f, 0.5f, seed + 2), 900.0f, 6.0f);
  return normalized(*mix(std::move(name), {{boom, 1.0f}, {knock, 0.6f, 0.01f}, {creak, 0.5f, 0.05f}}), 0.55f);
}
// A villain's step on boards: heavier and lower than the player's, heard through a floor.
ClipRef heavy_step(std::string name, uint32_t seed, float board_hz) {
  // Scaled before the sum so that nothing is clipped, then brought up to its level.
  return normalized(
      *mix(std::move(name),
           {{shaped("thump", {85.0f, 45.0f, 0.16f, 0.7f, Wave::Sine}, {0.002f, 0.04f, 0.25f, 0.1f}), 0.5f},
            {envelope(*noise("scuff", 0.14f, 0.5f, seed, 0.75f), {0.002f, 0.03f, 0.2f, 0.09f}), 0.4f},
            {bandpass(*burst("board", 0.12f, seed + 1, 0.0f, {0.001f, 0.02f, 0.2f, 0.08f}), board_hz, 5.0f), 0.5f}}),
      0.9f);
}

// --- The villains' voices. Each has its own pitch, vowel, roughness and rhythm of laughing,
// so that the five are told apart by ear.
struct Character {
  float pitch;       // Hz of the voice
  float f1, f2;      // formants of its "ha"
  float rasp, breath;
  float laugh_gap;   // seconds between two "ha"s
  int laugh_bursts;
  float vibrato;     // depth, fraction of the pitch
};
constexpr Character kCharacters[] = {
    {82.0f, 520.0f, 880.0f, 0.7f, 0.15f, 0.30f, 5, 0.015f},    // a deep growl: slow, rough "ho"
    {310.0f, 420.0f, 2100.0f, 0.1f, 0.05f, 0.13f, 8, 0.05f},   // a shrill cackle: fast "hi"
    {140.0f, 760.0f, 1150.0f, 0.3f, 0.55f, 0.22f, 5, 0.02f},   // a hoarse whisper of a laugh: "ha"
    {105.0f, 600.0f, 1000.0f, 0.2f, 0.1f, 0.40f, 4, 0.08f},    // a booming, wavering "haw"
    {430.0f, 560.0f, 1850.0f, 0.05f, 0.1f, 0.10f, 9, 0.03f},   // a child-like giggle: "he"
};

ClipRef laugh(std::string name, const Character& c, uint32_t seed, float pitch_scale, int bursts) {
  std::vector<Layer> layers;
  for (int i = 0; i < bursts; ++i) {
    const float p = c.pitch * pitch_scale * (1.0f - 0.03f * i);
    VoiceDesc v{p * 1.08f, p * 0.92f, c.laugh_gap * 0.8f, c.f1, c.f2, 6.0f, c.vibrato, c.breath, c.rasp, 0.6f,
                seed + static_cast<uint32_t>(i)};
    layers.push_back({voice("ha", v, {0.01f, 0.03f, 0.6f, c.laugh_gap * 0.35f}), 1.0f - 0.05f * i, c.laugh_gap * i});
  }
  return normalized(*mix(std::move(name), layers), 0.7f);
}

ClipRef breath(std::string name, const Character& c, uint32_t seed, bool in) {
  // Air through the villain's own mouth: the noise coloured by its vowel, rising on the way in.
  VoiceDesc v{c.pitch, c.pitch, in ? 0.7f : 0.9f, c.f1 * (in ? 1.2f : 0.9f), c.f2, 0.0f, 0.0f, 1.0f, 0.0f, 0.3f, seed};
  return voice(std::move(name), v, {in ? 0.35f : 0.1f, 0.1f, 0.7f, in ? 0.1f : 0.6f});
}

// The sting of a capture: a low dissonant chord slammed with a hit, dying away.
ClipRef capture_sting() {
  std::vector<Layer> layers;
  for (float hz : {55.0f, 58.3f, 77.8f, 110.0f, 116.5f}) {
    layers.push_back({lowpass(*shaped("stab", {hz, hz * 0.98f, 1.8f, 0.5f, Wave::Saw}, {0.003f, 0.4f, 0.3f, 1.2f}), 1400.0f), 0.3f});
  }
  layers.push_back({lowpass(*burst("hit", 0.6f, 97, 0.0f, {0.001f, 0.1f, 0.2f, 0.45f}, 0.9f), 3000.0f), 0.8f});
  layers.push_back({shaped("boom", {75.0f, 38.0f, 1.4f, 0.9f, Wave::Sine}, {0.002f, 0.3f, 0.6f, 0.8f}), 1.0f});
  return normalized(*mix("capture sting", layers), 0.95f);
}

// The attack cry at the capture: a scream of the villain's own voice rising and breaking into
// its laugh. It is the villain's voice, heard from where the villain is; the capture's sting
// plays beside it, flat (see wire_event_sounds), so that nothing between the two muffles it.
ClipRef attack_cry(std::string name, const Character& c, uint32_t seed) {
  VoiceDesc scream{c.pitch * 1.6f, c.pitch * 2.2f, 0.7f, c.f1 * 1.2f, c.f2 * 1.1f, 7.0f, c.vibrato * 2.0f,
                   c.breath, std::min(1.0f, c.rasp + 0.3f), 0.8f, seed};
  // The scream bursts out at once: the capture is heard from its first moment.
  ClipRef cry = voice("cry", scream, {0.006f, 0.1f, 0.8f, 0.25f});
  ClipRef after = laugh("laugh", c, seed + 50, 1.1f, c.laugh_bursts + 2);
  return normalized(*mix(std::move(name), {{cry, 0.5f}, {after, 0.4f, 0.75f}}), 0.9f);
}

// The low capture scare's sting: the same chord without the hit's crack, its edge taken off and
// slower to swell, so it lands as a dull blow rather than a slam.
ClipRef capture_sting_soft() {
  std::vector<Layer> layers;
  for (float hz : {55.0f, 58.3f, 77.8f, 110.0f, 116.5f}) {
    layers.push_back({lowpass(*shaped("stab", {hz, hz * 0.98f, 1.8f, 0.5f, Wave::Saw}, {0.03f, 0.4f, 0.3f, 1.2f}), 500.0f), 0.3f});
  }
  layers.push_back({shaped("boom", {75.0f, 38.0f, 1.4f, 0.9f, Wave::Sine}, {0.03f, 0.3f, 0.6f, 0.8f}), 1.0f});
  return normalized(*mix("capture sting soft", layers), 0.95f);
}

// --- The house.

// A door's creak: the hinge's stick-slip, slowing as the door swings, and the latch at the end.
ClipRef door_creak() {
  ClipRef slip = clicks("slip", 28.0f, 75.0f, 0.8f, 0.45f, 61);
  ClipRef creak = mix("creak", {{bandpass(*slip, 720.0f, 9.0f), 1.0f}, {bandpass(*slip, 1460.0f, 12.0f), 0.5f}});
  ClipRef latch = highpass(*burst("latch", 0.05f, 63, 0.0f, {0.0005f, 0.01f, 0.2f, 0.03f}), 2000.0f);
  ClipRef thud = shaped("thud", {95.0f, 60.0f, 0.18f, 0.7f, Wave::Sine}, {0.002f, 0.04f, 0.3f, 0.1f});
  return normalized(*mix("doorOpenSound", {{envelope(*creak, {0.08f, 0.2f, 0.8f, 0.2f}), 1.0f}, {latch, 0.5f, 0.82f},
                                           {thud, 0.6f, 0.82f}}),
                    0.6f);
}
// Every item use: the key turning in a lock (two clicks), the chain or planks giving way (a rattle
// and a knock).
ClipRef lock_and_chain() {
  auto metal_click = [](uint32_t seed) {
    return bandpass(*burst("click", 0.04f, seed, 0.0f, {0.0003f, 0.005f, 0.1f, 0.03f}), 3200.0f, 3.0f);
  };
  ClipRef rattle = bandpass(*clicks("links", 45.0f, 18.0f, 0.45f, 0.7f, 71), 2600.0f, 4.0f);
  ClipRef clunk = mix("clunk", {{shaped("bolt", {180.0f, 110.0f, 0.12f, 0.6f, Wave::Triangle}, {0.001f, 0.02f, 0.2f, 0.08f}), 1.0f},
                                {lowpass(*burst("body", 0.15f, 73, 0.3f, {0.001f, 0.03f, 0.2f, 0.1f}), 900.0f), 0.7f}});
  return normalized(*mix("GenericOpen", {{metal_click(67), 1.0f}, {metal_click(69), 0.8f, 0.09f}, {clunk, 0.8f, 0.12f},
                                         {envelope(*rattle, {0.01f, 0.1f, 0.6f, 0.2f}), 0.7f, 0.2f}}),
                    0.6f);
}
// The Kanta door: a heavy slab grinding on its runners, and the slam at the end.
ClipRef kanta_door() {
  ClipRef grind = lowpass(*burst("grind", 1.3f, 5, 0.6f, {0.05f, 0.2f, 0.7f, 0.3f}, 0.5f), 500.0f);
  ClipRef runners = bandpass(*clicks("runners", 22.0f, 35.0f, 1.2f, 0.6f, 81), 380.0f, 3.0f);
  ClipRef slam = mix("slam", {{shaped("boom", {65.0f, 38.0f, 0.5f, 0.9f, Wave::Sine}, {0.002f, 0.1f, 0.3f, 0.35f}), 1.0f},
                              {lowpass(*burst("crack", 0.3f, 83, 0.0f, {0.0005f, 0.05f, 0.2f, 0.2f}), 2500.0f), 0.8f}});
  return normalized(*mix("KantaDoorSound", {{grind, 1.0f}, {envelope(*runners, {0.05f, 0.2f, 0.6f, 0.3f}), 0.8f},
                                            {slam, 1.0f, 1.15f}}),
                    0.7f);
}
// A drawer: wood sliding on wood with a stutter, ending on a knock.
ClipRef drawer() {
  ClipRef slide = bandpass(*burst("slide", 0.4f, 9, 0.0f, {0.03f, 0.1f, 0.6f, 0.12f}), 520.0f, 1.5f);
  ClipRef stutter = bandpass(*clicks("stutter", 35.0f, 20.0f, 0.38f, 0.6f, 91), 800.0f, 4.0f);
  ClipRef knock = bandpass(*burst("knock", 0.08f, 93, 0.0f, {0.001f, 0.02f, 0.2f, 0.05f}), 240.0f, 4.0f);
  return normalized(*mix("DrawOpenSound", {{slide, 1.0f}, {stutter, 0.6f}, {knock, 0.9f, 0.38f}}), 0.55f);
}
// A pick-up: the little metallic ring of a coin or a key taken.
ClipRef pick() {
  std::vector<Layer> layers;
  for (auto [hz, g] : {std::pair{2093.0f, 1.0f}, {5230.0f, 0.4f}, {3136.0f, 0.5f}})
    layers.push_back({shaped("ring", {hz, hz, 0.35f, 0.4f, Wave::Sine}, {0.001f, 0.05f, 0.25f, 0.25f}), g});
  layers.push_back({highpass(*burst("tick", 0.02f, 101, 0.0f, {0.0003f, 0.005f, 0.1f, 0.01f}), 3000.0f), 0.5f});
  return normalized(*mix("ObjectPickSound", layers), 0.45f);
}
// The stun gun: a crackling electric buzz that hits and fizzles out.
ClipRef stun_hit() {
  ClipRef buzz = lowpass(*shaped("buzz", {120.0f, 100.0f, 0.45f, 0.6f, Wave::Square}, {0.002f, 0.05f, 0.7f, 0.15f}), 3000.0f);
  ClipRef crackle = highpass(*clicks("crackle", 300.0f, 120.0f, 0.45f, 0.9f, 111), 1500.0f);
  ClipRef snap = highpass(*burst("snap", 0.05f, 113, 0.0f, {0.0003f, 0.01f, 0.2f, 0.03f}), 2000.0f);
  return normalized(*mix("TaserBulletSound", {{snap, 1.0f}, {buzz, 0.6f}, {envelope(*crackle, {0.001f, 0.1f, 0.5f, 0.2f}), 0.8f}}), 0.7f);
}

// --- Sounds of the house's own events (see wire_event_sounds).

// The boat's outboard firing: a pulse a cylinder stroke (`hz` a second, sweeping to `end_hz`),
// its thump low in the hull and the clatter of the head over it.
ClipRef engine_firing(std::string name, float hz, float end_hz, float seconds, uint32_t seed) {
  ClipRef pulses = clicks("firing", hz, end_hz, seconds, 0.15f, seed);
  ClipRef thump = lowpass(*lowpass(*pulses, 180.0f), 180.0f);
  ClipRef clatter = bandpass(*pulses, 1100.0f, 3.0f);
  ClipRef hum = tone("hum", {hz, end_hz, seconds, 0.5f, Wave::Saw});
  return mix(std::move(name), {{normalized(*thump, 0.8f), 1.0f}, {normalized(*clatter, 0.5f), 0.35f},
                               {lowpass(*hum, 250.0f), 0.6f}});
}

// The boat engine starting: three pulls of the starter (a whine rising and falling, the engine
// turning over under it), a cough, then it catches and revs up before settling to its idle.
ClipRef boat_engine_start() {
  std::vector<Layer> layers;
  for (int i = 0; i < 3; ++i) {
    const float at = 0.55f * static_cast<float>(i);
    ClipRef whine = shaped("starter", {260.0f, 420.0f, 0.4f, 0.5f, Wave::Square}, {0.02f, 0.1f, 0.6f, 0.12f});
    layers.push_back({lowpass(*whine, 1800.0f), 0.25f, at});
    layers.push_back({envelope(*engine_firing("turning", 9.0f, 14.0f, 0.4f, 201u + i), {0.02f, 0.1f, 0.7f, 0.12f}), 0.7f, at});
  }
  layers.push_back({lowpass(*burst("cough", 0.15f, 211, 0.4f, {0.002f, 0.04f, 0.3f, 0.08f}, 0.8f), 900.0f), 0.8f, 1.7f});
  ClipRef revs = envelope(*engine_firing("revs", 24.0f, 50.0f, 1.7f, 213), {0.02f, 0.0f, 1.0f, BoatEngine::kRunAfter});
  layers.push_back({revs, 1.0f, 1.85f});
  return named("boat engine start", normalized(*mix("boat engine start", layers), 0.8f));
}

// The boat engine running: a steady firing at its idle (a whole number of strokes in the
// loop) with the water slapping the hull, joined without a seam.
ClipRef boat_engine_run() {
  constexpr float kLoop = 4.0f;
  ClipRef firing = engine_firing("running", 50.0f, 50.0f, kLoop + 0.5f, 221);
  ClipRef water = bandpass(*noise("water", kLoop + 0.5f, 0.6f, 223, 0.0f), 520.0f, 1.2f);
  std::vector<float> slap = water->samples();
  for (size_t i = 0; i < slap.size(); ++i)
    slap[i] *= 0.5f + 0.5f * static_cast<float>(std::sin(6.283185307 * static_cast<double>(i) / water->sample_rate() * 0.75));
  ClipRef all = mix("boat engine running", {{firing, 1.0f}, {AudioClip::create("water", 1, water->sample_rate(), std::move(slap)), 0.35f}});
  return named("boat engine running", normalized(*looped(*all, kLoop, 0.5f), 0.7f));
}

// A key of the safe's keypad: a short two-tone beep (a row tone and a column tone, as a phone's
// keys), a little click of the key under it.
ClipRef keypad_beep(std::string name, float row_hz, float column_hz, uint32_t seed) {
  ClipRef a = shaped("row", {row_hz, row_hz, 0.12f, 0.5f, Wave::Sine}, {0.003f, 0.0f, 1.0f, 0.02f});
  ClipRef b = shaped("column", {column_hz, column_hz, 0.12f, 0.5f, Wave::Sine}, {0.003f, 0.0f, 1.0f, 0.02f});
  ClipRef click = highpass(*burst("key", 0.01f, seed, 0.0f, {0.0003f, 0.003f, 0.1f, 0.005f}), 3000.0f);
  return normalized(*mix(std::move(name), {{a, 1.0f}, {b, 1.0f}, {click, 0.3f}}), 0.5f);
}
// The keypad taking the code: two rising beeps.
ClipRef keypad_accept() {
  ClipRef lo = shaped("lo", {1320.0f, 1320.0f, 0.1f, 0.5f, Wave::Sine}, {0.003f, 0.0f, 1.0f, 0.02f});
  ClipRef hi = shaped("hi", {1760.0f, 1760.0f, 0.16f, 0.5f, Wave::Sine}, {0.003f, 0.0f, 1.0f, 0.04f});
  return normalized(*mix("keypad accept", {{lo, 1.0f}, {hi, 1.0f, 0.13f}}), 0.5f);
}

// One coin: a thin disc ringing at inharmonic partials, struck and dying fast.
ClipRef coin_ring(float hz, float amplitude) {
  std::vector<Layer> partials;
  for (auto [ratio, g] : {std::pair{1.0f, 1.0f}, {2.32f, 0.6f}, {4.25f, 0.35f}})
    partials.push_back({shaped("partial", {hz * ratio, hz * ratio, 0.22f, amplitude, Wave::Sine}, {0.0005f, 0.03f, 0.25f, 0.18f}), g});
  return mix("coin", partials);
}
// Coins springing out of the opened chest: the lid knocking back, a spray of coins chiming as
// they fly (with the lid's animation, from about 0.25 s), then clinking back into the box.
ClipRef chest_coins() {
  std::vector<Layer> layers;
  layers.push_back({bandpass(*burst("lid", 0.12f, 231, 0.0f, {0.001f, 0.03f, 0.2f, 0.08f}), 300.0f, 3.0f), 0.6f, 0.0f});
  const float flights[7] = {0.27f, 0.31f, 0.34f, 0.38f, 0.41f, 0.45f, 0.5f};
  const float lands[7] = {1.05f, 1.1f, 1.13f, 1.17f, 1.2f, 1.24f, 1.28f};
  for (int i = 0; i < 7; ++i) {
    const float hz = 2600.0f + 310.0f * static_cast<float>((i * 3) % 7);
    layers.push_back({coin_ring(hz, 0.5f), 0.6f, flights[i]});
    layers.push_back({coin_ring(hz * 1.07f, 0.35f), 0.5f, lands[i]});
    layers.push_back({highpass(*burst("clink", 0.015f, 233u + i, 0.0f, {0.0003f, 0.004f, 0.1f, 0.008f}), 4000.0f), 0.5f, lands[i]});
  }
  return normalized(*mix("coins from the chest", layers), 0.6f);
}

// The main door's planks prised off with the crowbar: the nails squeal as they are drawn, the
// board cracks free and knocks against the door, then drops to the floor.
ClipRef planks_prised() {
  ClipRef slip = clicks("nails", 160.0f, 420.0f, 0.55f, 0.5f, 241);
  ClipRef squeal = mix("squeal", {{bandpass(*slip, 1250.0f, 14.0f), 1.0f}, {bandpass(*slip, 2500.0f, 16.0f), 0.4f}});
  ClipRef crack = lowpass(*burst("crack", 0.2f, 243, 0.0f, {0.0005f, 0.03f, 0.2f, 0.14f}, 0.9f), 3200.0f);
  ClipRef knock = bandpass(*burst("knock", 0.12f, 245, 0.0f, {0.001f, 0.02f, 0.2f, 0.08f}), 330.0f, 4.0f);
  ClipRef drop = mix("drop", {{shaped("thud", {110.0f, 70.0f, 0.3f, 0.8f, Wave::Sine}, {0.002f, 0.05f, 0.3f, 0.2f}), 1.0f},
                              {bandpass(*burst("board", 0.25f, 247, 0.0f, {0.001f, 0.04f, 0.3f, 0.15f}), 420.0f, 5.0f), 0.8f}});
  return normalized(*mix("planks prised off", {{envelope(*squeal, {0.05f, 0.1f, 0.8f, 0.1f}), 1.0f},
                                                {crack, 1.0f, 0.5f}, {knock, 0.7f, 0.56f}, {drop, 1.0f, 1.0f}}),
                    0.7f);
}

// --- Music, composed here as loops that join without a seam.

// One note of a music box or a bell: a sine with an inharmonic partial, struck and dying.
ClipRef bell(float hz, float seconds, float amplitude) {
  return mix("note", {{shaped("f", {hz, hz, seconds, amplitude, Wave::Sine}, {0.002f, seconds * 0.4f, 0.2f, seconds * 0.6f}), 1.0f},
                      {shaped("p", {hz * 2.76f, hz * 2.76f, seconds * 0.5f, amplitude * 0.3f, Wave::Sine},
                              {0.001f, seconds * 0.2f, 0.1f, seconds * 0.3f}),
                       1.0f}});
}

// The house at night, under the game: a beating drone, wind rising and falling around the house,
// boards creaking, a storm far away, and now and then a few notes of a bell, out of tune.
ClipRef game_music() {
  constexpr float kLoop = 16.0f;
  std::vector<Layer> layers;
  // Frequencies with a whole number of cycles in the loop, so the drone joins without a click.
  layers.push_back({tone("drone", {55.0f, 55.0f, kLoop, 0.18f, Wave::Sine}), 1.0f});
  layers.push_back({tone("drone beat", {55.25f, 55.25f, kLoop, 0.14f, Wave::Sine}), 1.0f});
  layers.push_back({tone("fifth", {82.5f, 82.5f, kLoop, 0.08f, Wave::Sine}), 1.0f});
  // Wind: a slow swell over eight seconds (twice a loop).
  ClipRef air = bandpass(*noise("wind", kLoop + 1.0f, 0.6f, 7, 0.0f), 380.0f, 0.7f);
  std::vector<float> swell = air->samples();
  for (size_t i = 0; i < swell.size(); ++i)
    swell[i] *= 0.55f + 0.45f * static_cast<float>(std::sin(6.283185307 * static_cast<double>(i) / air->sample_rate() / 8.0));
  layers.push_back({looped(*AudioClip::create("wind", 1, air->sample_rate(), std::move(swell)), kLoop, 1.0f), 0.5f});
  // Creaks of the house settling.
  for (auto [at, hz, seed] : {std::tuple{5.3f, 480.0f, 121u}, {12.1f, 620.0f, 123u}}) {
    ClipRef c = bandpass(*clicks("creak", 20.0f, 45.0f, 0.7f, 0.5f, seed), hz, 8.0f);
    layers.push_back({envelope(*c, {0.1f, 0.2f, 0.6f, 0.3f}), 0.25f, at});
  }
  // Thunder far off: only its low rumble reaches inside.
  ClipRef rumble = lowpass(*burst("thunder", 4.0f, 131, 0.97f, {0.4f, 0.8f, 0.5f, 2.5f}, 0.9f), 120.0f);
  layers.push_back({rumble, 0.6f, 8.5f});
  // The bell: A minor, falling.
  const std::pair<float, float> notes[] = {{1.0f, 220.0f}, {3.0f, 261.6f}, {5.0f, 246.9f}, {7.0f, 164.8f},
                                           {10.0f, 174.6f}, {12.0f, 164.8f}, {13.5f, 155.6f}};
  for (auto [at, hz] : notes) layers.push_back({bell(hz * 0.996f, 2.2f, 0.12f), 1.0f, at});
  ClipRef all = mix("GP_BGSound", layers);
  return named("GP_BGSound", normalized(*looped(*all, kLoop), 0.6f));
}

// The menu: a music box turning over an A minor progression, wind outside.
ClipRef menu_music() {
  constexpr float kLoop = 16.0f;
  std::vector<Layer> layers;
  const float chords[4][4] = {{220.0f, 261.6f, 329.6f, 440.0f},
                              {174.6f, 220.0f, 261.6f, 349.2f},
                              {196.0f, 261.6f, 329.6f, 392.0f},
                              {164.8f, 207.7f, 246.9f, 329.6f}};
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
  for (int bar = 0; bar < 4; ++bar) {
    for (int i = 0; i < 8; ++i) {
      const float hz = chords[bar][pattern[i]] * 2.0f * 0.997f;
      layers.push_back({bell(hz, 1.1f, 0.16f), i == 0 ? 1.0f : 0.75f, bar * 4.0f + i * 0.5f});
    }
    const float root = chords[bar][0] * 0.5f;
    layers.push_back({shaped("bass", {root, root, 4.0f, 0.2f, Wave::Triangle}, {0.2f, 0.5f, 0.7f, 1.2f}), 0.8f, bar * 4.0f});
  }
  ClipRef air = bandpass(*noise("wind", kLoop + 1.0f, 0.5f, 3, 0.0f), 300.0f, 0.6f);
  layers.push_back({looped(*air, kLoop, 1.0f), 0.35f});
  return named("Menu Music", normalized(*looped(*mix("Menu Music", layers), kLoop), 0.55f));
}

GameSounds make() {
  GameSounds s;
  s.music = game_music();
  s.pick = pick();
  s.open = lock_and_chain();
  s.kanta = kanta_door();
  s.door = door_creak();
  s.drawer = drawer();
  s.captureSting = capture_sting();
  s.captureStingSoft = capture_sting_soft();
  for (size_t i = 0; i < std::size(kCharacters); ++i) {
    const Character& c = kCharacters[i];
    const uint32_t seed = 1000u + 100u * static_cast<uint32_t>(i);
    const std::string who = "villain " + std::to_string(i);
    VillainVoice v;
    v.laughs = {laugh(who + " laugh 0", c, seed, 1.0f, c.laugh_bursts), laugh(who + " laugh 1", c, seed + 10, 0.94f, c.laugh_bursts + 1),
                laugh(who + " laugh 2", c, seed + 20, 1.06f, c.laugh_bursts - 1)};
    v.attack = attack_cry("hardLoughing", c, seed + 30);
    v.breaths = {breath(who + " breath in", c, seed + 40, true), breath(who + " breath out", c, seed + 41, false)};
    s.villainVoices.push_back(std::move(v));
  }
  s.laughs = s.villainVoices[0].laughs;
  s.hardLaugh = s.villainVoices[0].attack;
  s.death = mix("HumanDeathSound",
                {{voice("scream", {520.0f, 160.0f, 1.6f, 800.0f, 1300.0f, 6.0f, 0.04f, 0.25f, 0.3f, 0.7f, 141},
                        {0.02f, 0.3f, 0.7f, 0.6f}),
                  1.0f},
                 {s.captureSting, 0.6f}});
  s.stepsWood = {wood_step("footstep wood 0", 11, 260.0f), wood_step("footstep wood 1", 13, 220.0f),
                 wood_step("footstep wood 2", 17, 300.0f)};
  s.stepsTile = {tile_step("footstep tile 0", 21, 1900.0f), tile_step("footstep tile 1", 23, 2200.0f),
                 tile_step("footstep tile 2", 25, 1700.0f)};
  s.stepsGrass = {grass_step("footstep grass 0", 31), grass_step("footstep grass 1", 33), grass_step("footstep grass 2", 35)};
  s.stepsJetty = {jetty_step("footstep jetty 0", 41, 140.0f), jetty_step("footstep jetty 1", 43, 120.0f),
                  jetty_step("footstep jetty 2", 45, 160.0f)};
  s.footstep = named("footstep", s.stepsWood[0]);
  s.fall = mix("FallSound", {{envelope(*noise("thud", 0.35f, 0.7f, 13, 0.9f), {0.002f, 0.06f, 0.3f, 0.2f}), 1.0f},
                             {bandpass(*burst("clank", 0.3f, 151, 0.0f, {0.001f, 0.03f, 0.3f, 0.2f}), 1250.0f, 10.0f), 1.2f}});
  s.shot = normalized(*mix("ShotGunSound", {{envelope(*noise("blast", 0.6f, 0.9f, 17, 0.3f), {0.001f, 0.08f, 0.25f, 0.4f}), 0.5f},
                                            {shaped("boom", {90.0f, 40.0f, 0.4f, 0.8f, Wave::Sine}, {0.001f, 0.08f, 0.3f, 0.25f}), 0.4f}}),
                      0.95f);
  s.taser = stun_hit();
  s.stairs = mix("UpStairsSound", {{wood_step("step", 161, 240.0f), 1.0f}, {wood_step("step", 163, 280.0f), 1.0f, 0.28f}});
  s.runAway = mix("RunAwaySound", {{breath("gasp", {300.0f, 700.0f, 1200.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f}, 171, true), 1.0f},
                                   {breath("pant", {300.0f, 650.0f, 1100.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f}, 173, false), 1.0f, 0.7f}});
  s.voices = {voice("voice 0", {180.0f, 150.0f, 0.7f, 650.0f, 1100.0f, 5.0f, 0.02f, 0.2f, 0.0f, 0.4f, 181}, {0.05f, 0.2f, 0.5f, 0.3f}),
              voice("voice 1", {200.0f, 240.0f, 0.6f, 450.0f, 1900.0f, 5.0f, 0.02f, 0.2f, 0.0f, 0.4f, 183}, {0.05f, 0.2f, 0.5f, 0.3f})};
  s.heartbeat = mix("heartbeat", {{shaped("lub", {62.0f, 48.0f, 0.12f, 0.8f, Wave::Sine}, {0.004f, 0.03f, 0.4f, 0.07f}), 1.0f},
                                  {shaped("dub", {58.0f, 44.0f, 0.1f, 0.6f, Wave::Sine}, {0.004f, 0.03f, 0.4f, 0.06f}), 1.0f, 0.22f}});
  s.boatEngineStart = boat_engine_start();
  s.boatEngineRun = boat_engine_run();
  s.keypadBeeps = {keypad_beep("keypad beep 0", 697.0f, 1209.0f, 251), keypad_beep("keypad beep 1", 770.0f, 1336.0f, 253),
                   keypad_beep("keypad beep 2", 852.0f, 1477.0f, 255), keypad_beep("keypad beep 3", 941.0f, 1336.0f, 257)};
  s.keypadAccept = keypad_accept();
  s.chestCoins = chest_coins();
  s.planksPrised = planks_prised();
  s.villainSteps = {heavy_step("villain step 0", 31, 180.0f), heavy_step("villain step 1", 37, 150.0f),
                    heavy_step("villain step 2", 41, 205.0f)};
  return s;
}

}  // namespace

ClipRef make_menu_music() {
  static const ClipRef music = menu_music();
  return music;
}

const GameSounds& make_game_sounds() {
  // Initialised on the first call; the reference stays valid until the program ends.
  static const GameSounds sounds = make();
  return sounds;
}

void wire_placed_sounds(const std::vector<Ref<GameObject>>& villains, GameObject& player_body, const GameSounds& sounds) {
  auto hunting = [](const GameObject& v) {
    const OrvellaControl* legs = v.get_component<OrvellaControl>();
    return legs && legs->RunAnim;
  };
  for (size_t i = 0; i < villains.size(); ++i) {
    GameObject* v = villains[i].get();
    if (!v) continue;
    for (AudioSource* voice : v->get_components<AudioSource>()) {
      voice->spatial_blend = 1.0f;
      voice->bus = AudioBus::Voices;
      voice->min_distance = 2.0f;
      voice->max_distance = 30.0f;
      // Heard from the mouth: a ray to the feet grazes door leaves and thresholds beside it.
      voice->placed_offset = Vec3(0.0f, kVillainMouthHeight, 0.0f);
    }
    if (!sounds.villainVoices.empty()) {
      const VillainVoice& own = sounds.villainVoices[i % sounds.villainVoices.size()];
      if (OrvellaDetection* d = v->get_component<OrvellaDetection>()) {
        d->orvellaLough = own.laughs;
        d->hardLoughing = own.attack;
      }
      if (OrvellaDetection2* d = v->get_component<OrvellaDetection2>()) {
        if (!own.laughs.empty()) d->orvellaLough = own.laughs[i % own.laughs.size()];
        d->hardLoughing = own.attack;
      }
      Breathing& breathing = v->add_component<Breathing>();
      breathing.breaths = own.breaths;
      breathing.mouth = Vec3(0.0f, kVillainMouthHeight, 0.0f);
      Ref<GameObject> self(*v);
      breathing.hurried = [self, hunting] { return self && hunting(*self); };
    }
    PlacedFootsteps& steps = v->add_component<PlacedFootsteps>();
    steps.steps = sounds.villainSteps;
    steps.stride = 0.8f;
  }
  Heartbeat& heart = player_body.add_component<Heartbeat>();
  heart.beat = sounds.heartbeat;
  heart.villains = villains;
  heart.hunting = hunting;
}

void wire_captions(GameObject& canvas, const std::vector<Ref<GameObject>>& villains) {
  Captions& captions = canvas.add_component<Captions>();
  for (const Ref<GameObject>& r : villains) {
    GameObject* v = r.get();
    if (!v) continue;
    const PlacedFootsteps* steps = v->get_component<PlacedFootsteps>();
    const Breathing* breathing = v->get_component<Breathing>();
    for (AudioSource* s : v->get_components<AudioSource>()) {
      const char* what = "laughter";
      if (steps && s == steps->Source()) what = "footsteps";
      if (breathing && s == breathing->Source()) what = "breathing";
      captions.cues.push_back({Ref<AudioSource>(*s), what});
    }
  }
  add_caption_strip(canvas, captions);
}

namespace {

// A placed source for a sound of the house, on its own object at `at`.
AudioSource& house_source(World& w, const std::string& name, Vec3 at, float min_distance, float max_distance) {
  GameObject& o = w.create(name);
  o.transform().set_position(at);
  AudioSource& s = o.add_component<AudioSource>();
  s.spatial_blend = 1.0f;
  s.min_distance = min_distance;
  s.max_distance = max_distance;
  return s;
}

void caption(Captions* captions, AudioSource& s, const char* what) {
  if (captions) captions->cues.push_back({Ref<AudioSource>(s), what});
}

// The sting goes with the capture cry: it starts in the same call, on a flat source that no
// capture switches off.
void wire_capture_sting(World& w, const std::vector<Ref<GameObject>>& villains, const GameSounds& sounds) {
  AudioSource& sting = w.create("Capture sting").add_component<AudioSource>();
  sting.bus = AudioBus::Effects;
  Ref<AudioSource> flat(sting);
  auto hook = [&](const Ref<AudioSource>& voice, const ClipRef& cry) {
    AudioSource* v = voice.get();
    if (!v || !cry) return;
    v->on_start = [flat, cry, full = sounds.captureSting, soft = sounds.captureStingSoft](const ClipRef& started) {
      AudioSource* s = flat.get();
      if (started != cry || !s || !s->is_active_and_enabled()) return;
      if (ControlSettings::scare_low()) {
        s->play_one_shot(soft, kLowScareGain);
      } else {
        s->play_one_shot(full);
      }
    };
  };
  for (const Ref<GameObject>& r : villains) {
    GameObject* v = r.get();
    if (!v) continue;
    if (OrvellaDetection* d = v->get_component<OrvellaDetection>()) hook(d->source, d->hardLoughing);
    if (OrvellaDetection2* d = v->get_component<OrvellaDetection2>()) hook(d->source, d->hardLoughing);
  }
}

}  // namespace

void wire_event_sounds(World& w, const House& house, const Ref<Detection>& detection,
                       const std::vector<Ref<GameObject>>& villains, const GameSounds& sounds, GameObject* canvas) {
  Captions* captions = canvas ? canvas->get_component<Captions>() : nullptr;
  wire_capture_sting(w, villains, sounds);

  if (GameObject* boat = house.runningBoat.get()) {
    BoatEngine& engine = boat->add_component<BoatEngine>();
    engine.start = sounds.boatEngineStart;
    engine.run = sounds.boatEngineRun;
    for (Ref<AudioSource>* r : {&engine.startSource, &engine.runSource}) {
      AudioSource& s = boat->add_component<AudioSource>();
      s.spatial_blend = 1.0f;
      s.min_distance = 4.0f;
      s.max_distance = 80.0f;
      *r = s;
    }
    Ref<BoatRun> run(boat->get_component<BoatRun>());
    engine.running = [run] { return run && run->is_active_and_enabled() && run->BoatRuns; };
    if (AudioSource* s = engine.startSource.get()) caption(captions, *s, "boat engine starts");
  }

  if (GameObject* pad = house.keypad.get()) {
    if (WorldButton* button = pad->get_component<WorldButton>()) {
      AudioSource& s = pad->add_component<AudioSource>();
      s.spatial_blend = 1.0f;
      s.min_distance = 1.0f;
      s.max_distance = 12.0f;
      caption(captions, s, "keypad beeps");
      auto presses = std::make_shared<size_t>(0);
      auto taken = std::make_shared<bool>(false);
      // After the lock's own listener, so a press that opened it is seen as such.
      button->on_press.push_back([source = Ref<AudioSource>(s), meter = house.greenMeter, presses, taken,
                                  beeps = sounds.keypadBeeps, accept = sounds.keypadAccept] {
        AudioSource* a = source.get();
        if (!a || !a->is_active_and_enabled()) return;
        if (!beeps.empty()) a->play_one_shot(beeps[(*presses)++ % beeps.size()]);
        if (!*taken && meter && meter->active_self()) {
          *taken = true;
          a->play_one_shot(accept);
        }
      });
    }
  }

  for (figures::StandIn* stand_in : w.find_objects_of_type<figures::StandIn>(true)) {
    GameObject* chest = stand_in->watched.get();
    GameObject* opened = stand_in->shown.get();
    if (!chest || !opened || !chest->compare_tag("Chest")) continue;
    // The opened chest appears when the chest is taken: its coins spring out with it.
    AudioSource& s = opened->add_component<AudioSource>();
    s.clip = sounds.chestCoins;
    s.play_on_awake = true;
    s.spatial_blend = 1.0f;
    s.min_distance = 1.5f;
    s.max_distance = 20.0f;
    caption(captions, s, "coins jingle");
  }

  if (Detection* d = detection.get()) {
    Vec3 at = d->transform().position();
    for (GameObject* o : w.all_objects())
      if (o->compare_tag("MainDoorPlanka")) at = o->transform().position();
    AudioSource& s = house_source(w, "Planks prised off", at, 2.0f, 30.0f);
    SoundCue& cue = s.game_object().add_component<SoundCue>();
    cue.source = s;
    cue.clip = sounds.planksPrised;
    cue.when = [detection] { return detection && detection->IsMainDoorPlankaUnlocked; };
    caption(captions, s, "planks wrenched off");
  }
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

namespace {

const std::vector<ClipRef>& steps_of_material(const GameSounds& sounds, const std::string& material, std::string* floor) {
  auto has = [&](const char* word) { return material.find(word) != std::string::npos; };
  if (has("tile")) return *floor = "tile", sounds.stepsTile;
  if (has("grass") || has("earth")) return *floor = "grass", sounds.stepsGrass;
  if (has("plank") || has("jetty")) return *floor = "jetty", sounds.stepsJetty;
  return *floor = "wood", sounds.stepsWood;
}

}  // namespace

void wire_player_footsteps(const level::Level& lvl, GameObject& player_body, const GameSounds& sounds) {
  AudioSource* step_source = nullptr;
  for (AudioSource* s : player_body.get_components_in_children<AudioSource>())
    if (s->clip && s->clip == sounds.footstep) step_source = s;
  if (!step_source) {
    log_warning("Footsteps: the player has no step source; every floor sounds the same");
    return;
  }
  FloorFootsteps& steps = player_body.add_component<FloorFootsteps>();
  steps.source = Ref<AudioSource>(*step_source);
  // The body's position is above the floor it stands on by up to a body's height.
  constexpr float kBelow = 0.35f, kAbove = 2.2f;
  for (const level::Stairs& st : lvl.stairs)
    steps.patches.push_back({"wood", Vec3{st.x_min, st.y - kBelow, st.z}, Vec3{st.x_max, st.top_y() + kAbove, st.top_z()},
                             sounds.stepsWood});
  for (const level::Room& room : lvl.rooms) {
    if (room.reverb != RoomReverb::TiledBathroom) continue;
    const float floor = room.storey * lvl.storey_height;
    steps.patches.push_back({"tile", Vec3{room.min.x, floor - kBelow, room.min.y},
                             Vec3{room.max.x, floor + kAbove, room.max.y}, sounds.stepsTile});
  }
  for (const level::Slab& slab : lvl.floors) {
    if (!slab.walk) continue;
    std::string floor;
    const std::vector<ClipRef>& clips = steps_of_material(sounds, slab.material, &floor);
    const float top = slab.center.y + slab.size.y * 0.5f;
    steps.patches.push_back({floor, Vec3{slab.center.x - slab.size.x * 0.5f, top - kBelow, slab.center.z - slab.size.z * 0.5f},
                             Vec3{slab.center.x + slab.size.x * 0.5f, top + kAbove, slab.center.z + slab.size.z * 0.5f}, clips});
  }
}

}  // namespace scenes
