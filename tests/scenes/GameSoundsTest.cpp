#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "scenes/GameSounds.h"
#include "scenes/LevelData.h"
#include "sound/FloorFootsteps.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The energy-weighted mean frequency of a clip (from the power of its slope against its own):
// how bright it sounds, hiss high, a rumble low.
double brightness_hz(const AudioClip& c) {
  double e = 0.0, d = 0.0;
  for (size_t f = 1; f < c.frames(); ++f) {
    const double x = c.sample(f, 0), dx = x - c.sample(f - 1, 0);
    e += x * x;
    d += dx * dx;
  }
  return e > 0.0 ? std::sqrt(d / e) * c.sample_rate() / 6.283185307 : 0.0;
}

// The pitch of the loudest 60 ms of a clip, by autocorrelation between 60 and 800 Hz.
double pitch_hz(const AudioClip& c) {
  const size_t window = static_cast<size_t>(c.sample_rate() * 0.06);
  size_t best_at = 0;
  double best_energy = -1.0;
  for (size_t at = 0; at + window < c.frames(); at += window / 2) {
    double e = 0.0;
    for (size_t i = 0; i < window; ++i) e += c.sample(at + i, 0) * c.sample(at + i, 0);
    if (e > best_energy) best_energy = e, best_at = at;
  }
  const int lo = c.sample_rate() / 800, hi = c.sample_rate() / 60;
  int best_lag = lo;
  double best = -1e9;
  for (int lag = lo; lag <= hi; ++lag) {
    double r = 0.0;
    for (size_t i = 0; i + lag < window; ++i) r += c.sample(best_at + i, 0) * c.sample(best_at + i + lag, 0);
    if (r > best) best = r, best_lag = lag;
  }
  return static_cast<double>(c.sample_rate()) / best_lag;
}

// Seconds until the clip has fallen for good below a tenth of its peak.
double ring_seconds(const AudioClip& c) {
  const float threshold = 0.1f * synth::peak(c);
  size_t last = 0;
  for (size_t f = 0; f < c.frames(); ++f)
    if (std::abs(c.sample(f, 0)) > threshold) last = f;
  return static_cast<double>(last) / c.sample_rate();
}

bool differ(double a, double b, double fraction) { return std::abs(a - b) > fraction * std::max(a, b); }

}  // namespace

// Every clip the game plays exists under its name, is heard, and never clips.
TEST(GameSounds, EveryClipKeepsItsNameAndFitsFullScale) {
  const scenes::GameSounds& s = scenes::make_game_sounds();
  struct Named {
    const ClipRef& clip;
    const char* name;  // "" where the name is free
  } clips[] = {
      {s.music, "GP_BGSound"},       {s.pick, "ObjectPickSound"},   {s.open, "GenericOpen"},
      {s.kanta, "KantaDoorSound"},   {s.door, "doorOpenSound"},     {s.drawer, "DrawOpenSound"},
      {s.hardLaugh, "hardLoughing"}, {s.death, "HumanDeathSound"},  {s.footstep, "footstep"},
      {s.fall, "FallSound"},         {s.shot, "ShotGunSound"},      {s.taser, "TaserBulletSound"},
      {s.stairs, "UpStairsSound"},   {s.runAway, "RunAwaySound"},   {s.heartbeat, "heartbeat"},
      {s.captureSting, ""},          {s.captureStingSoft, ""},      {s.boatEngineStart, "boat engine start"},
      {s.boatEngineRun, "boat engine running"}, {s.keypadAccept, "keypad accept"}, {s.chestCoins, "coins from the chest"},
      {s.planksPrised, "planks prised off"},
  };
  std::vector<ClipRef> all;
  for (const Named& n : clips) {
    ASSERT_TRUE(n.clip) << n.name;
    if (*n.name) {
      EXPECT_EQ(n.clip->name(), n.name);
    }
    all.push_back(n.clip);
  }
  for (const auto* list :
       {&s.laughs, &s.voices, &s.villainSteps, &s.stepsWood, &s.stepsTile, &s.stepsGrass, &s.stepsJetty, &s.keypadBeeps})
    all.insert(all.end(), list->begin(), list->end());
  ASSERT_EQ(s.villainVoices.size(), 5u);
  for (const scenes::VillainVoice& v : s.villainVoices) {
    all.insert(all.end(), v.laughs.begin(), v.laughs.end());
    all.insert(all.end(), v.breaths.begin(), v.breaths.end());
    ASSERT_TRUE(v.attack);
    EXPECT_EQ(v.attack->name(), "hardLoughing");
    all.push_back(v.attack);
  }
  for (const ClipRef& c : all) {
    ASSERT_TRUE(c);
    SCOPED_TRACE(c->name());
    EXPECT_GT(c->frames(), 0u);
    const float p = synth::peak(*c);
    EXPECT_GT(p, 0.05f);
    EXPECT_LT(p, 0.999f);  // headroom: nothing is hard-clipped on its own
  }
}

// The music loops (and the running boat engine) are whole bars and join without a click: the step from the last sample to the
// first is no larger than the steps inside the loop.
TEST(GameSounds, MusicLoopsJoinWithoutASeam) {
  struct Loop {
    ClipRef clip;
    float seconds;
  } loops[] = {{scenes::make_game_sounds().music, 16.0f}, {scenes::make_menu_music(), 16.0f},
               {scenes::make_game_sounds().boatEngineRun, 4.0f}};
  for (const auto& [c, seconds] : loops) {
    ASSERT_TRUE(c);
    SCOPED_TRACE(c->name());
    EXPECT_NEAR(c->length(), seconds, 1e-3f);
    float largest_step = 0.0f;
    for (size_t f = 1; f < c->frames(); ++f) largest_step = std::max(largest_step, std::abs(c->sample(f, 0) - c->sample(f - 1, 0)));
    EXPECT_LE(std::abs(c->sample(0, 0) - c->sample(c->frames() - 1, 0)), largest_step);
  }
}

// The five villains are told apart by ear: any two differ in the pitch of their laugh, its
// brightness or its rhythm.
TEST(GameSounds, TheFiveVillainsSoundDifferent) {
  const auto& voices = scenes::make_game_sounds().villainVoices;
  ASSERT_EQ(voices.size(), 5u);
  struct Print {
    double pitch, brightness, length;
  };
  std::vector<Print> prints;
  for (const scenes::VillainVoice& v : voices) {
    ASSERT_FALSE(v.laughs.empty());
    const AudioClip& laugh = *v.laughs[0];
    prints.push_back({pitch_hz(laugh), brightness_hz(laugh), laugh.length()});
  }
  for (size_t a = 0; a < prints.size(); ++a)
    for (size_t b = a + 1; b < prints.size(); ++b) {
      SCOPED_TRACE(testing::Message() << "villains " << a << " and " << b << ": pitch " << prints[a].pitch << "/"
                                      << prints[b].pitch << " Hz");
      EXPECT_TRUE(differ(prints[a].pitch, prints[b].pitch, 0.2) || differ(prints[a].brightness, prints[b].brightness, 0.3) ||
                  differ(prints[a].length, prints[b].length, 0.3));
    }
  // The attack cry is loud from its first moment (the capture's sting plays beside it, flat).
  for (const scenes::VillainVoice& v : voices) {
    const AudioClip& cry = *v.attack;
    float early = 0.0f;
    for (size_t f = 0; f < static_cast<size_t>(cry.sample_rate() / 20); ++f) early = std::max(early, std::abs(cry.sample(f, 0)));
    EXPECT_GT(early, 0.2f * synth::peak(cry)) << cry.name();
  }
}

// Each floor has a step of its own: tile is bright and rings, grass is a soft hiss with no knock,
// the jetty booms longer than a wooden floor.
TEST(GameSounds, EachFloorHasItsOwnStep) {
  const scenes::GameSounds& s = scenes::make_game_sounds();
  for (const auto* list : {&s.stepsWood, &s.stepsTile, &s.stepsGrass, &s.stepsJetty}) ASSERT_EQ(list->size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const AudioClip &wood = *s.stepsWood[i], &tile = *s.stepsTile[i], &grass = *s.stepsGrass[i], &jetty = *s.stepsJetty[i];
    EXPECT_GT(brightness_hz(tile), 2.0 * brightness_hz(wood));
    EXPECT_GT(brightness_hz(grass), 2.0 * brightness_hz(wood));
    EXPECT_GT(ring_seconds(jetty), 1.3 * ring_seconds(wood));
    EXPECT_GT(ring_seconds(tile), 0.06);  // a tile rings; a wooden board is dull
    EXPECT_LT(ring_seconds(wood), ring_seconds(tile));
  }
  // Three steps of one floor are not the same step.
  EXPECT_NE(s.stepsWood[0]->samples(), s.stepsWood[1]->samples());
}

// Walking through the shipped house, each step takes the sound of the floor underfoot.
TEST(GameSounds, PlayerStepsFollowTheFloorUnderfoot) {
  level::LoadResult r = level::load_level(level::house_file());
  ASSERT_TRUE(r) << r.error;
  const scenes::GameSounds& sounds = scenes::make_game_sounds();
  TestWorld tw;
  GameObject& body = tw.create("player");
  body.add_component<AudioListener>();
  GameObject& feet = tw.create("Footsteps", &body);
  AudioSource& source = feet.add_component<AudioSource>();
  source.clip = sounds.footstep;
  scenes::wire_player_footsteps(*r.level, body, sounds);
  const FloorFootsteps* steps = body.get_component<FloorFootsteps>();
  ASSERT_NE(steps, nullptr);
  struct Step {
    const char* where;
    Vec3 at;  // the body's centre, about 0.9 m above the floor
    const char* floor;
  } walk[] = {
      {"hall", {9.0f, 0.9f, 2.0f}, "wood"},        {"kitchen", {15.0f, 0.9f, 4.0f}, "tile"},
      {"side path", {19.0f, 0.9f, 7.0f}, "grass"}, {"yard", {11.0f, 0.9f, 19.0f}, "grass"},
      {"jetty", {9.0f, 0.9f, 30.0f}, "jetty"},     {"up the stairs", {6.9f, 2.4f, 5.0f}, "wood"},
      {"bathroom", {3.0f, 3.9f, 11.0f}, "tile"},   {"master bedroom", {3.0f, 3.9f, 1.5f}, "wood"},
  };
  for (const Step& s : walk) {
    SCOPED_TRACE(s.where);
    body.transform().set_position(s.at);
    source.play();
    ASSERT_TRUE(tw.step_until([&] { return !source.is_playing(); }, 120));
    tw.step();
    EXPECT_EQ(steps->Floor(), s.floor);
    ASSERT_TRUE(source.clip);
    EXPECT_EQ(source.clip->name().rfind(std::string("footstep ") + s.floor, 0), 0u) << source.clip->name();
  }
}

namespace {

// Shares of a clip's energy below 300 Hz, from 300 Hz to 3 kHz and above 3 kHz (two-pole splits).
struct Bands {
  double low, mid, high;
};
Bands bands(const AudioClip& c) {
  auto energy = [](const AudioClip& x) {
    double e = 0.0;
    for (size_t f = 0; f < x.frames(); ++f) e += double(x.sample(f, 0)) * x.sample(f, 0);
    return e;
  };
  const double all = energy(c);
  const double low = energy(*synth::lowpass(*synth::lowpass(c, 300.0f), 300.0f)) / all;
  const double high = energy(*synth::highpass(*synth::highpass(c, 3000.0f), 3000.0f)) / all;
  return {low, std::max(0.0, 1.0 - low - high), high};
}
double rms(const AudioClip& c) {
  double e = 0.0;
  for (size_t f = 0; f < c.frames(); ++f) e += double(c.sample(f, 0)) * c.sample(f, 0);
  return c.frames() ? std::sqrt(e / c.frames()) : 0.0;
}

}  // namespace

// The house's own events each sound like themselves: every clip is heard and held under full
// scale, and any two differ plainly in where their energy lies or how bright they are; the engine
// is a low rumble, the keypad a pure mid tone, the coins bright.
TEST(GameSounds, TheHouseEventsSoundOfTheirOwn) {
  const scenes::GameSounds& s = scenes::make_game_sounds();
  ASSERT_EQ(s.keypadBeeps.size(), 4u);
  struct Event {
    const char* what;
    ClipRef clip;
  } events[] = {{"boat engine start", s.boatEngineStart}, {"boat engine running", s.boatEngineRun},
                {"keypad beep", s.keypadBeeps[0]},         {"coins", s.chestCoins},
                {"planks", s.planksPrised}};
  std::vector<Bands> b;
  std::vector<double> bright;
  for (const Event& e : events) {
    SCOPED_TRACE(e.what);
    ASSERT_TRUE(e.clip);
    EXPECT_GT(rms(*e.clip), 0.02);
    EXPECT_LT(synth::peak(*e.clip), 0.999f);
    b.push_back(bands(*e.clip));
    bright.push_back(brightness_hz(*e.clip));
  }
  for (size_t i = 0; i < b.size(); ++i)
    for (size_t j = i + 1; j < b.size(); ++j) {
      if (i == 0 && j == 1) continue;  // the start settles into the running engine
      SCOPED_TRACE(testing::Message() << events[i].what << " / " << events[j].what);
      const double apart = std::abs(b[i].low - b[j].low) + std::abs(b[i].mid - b[j].mid) + std::abs(b[i].high - b[j].high);
      EXPECT_TRUE(apart > 0.4 || differ(bright[i], bright[j], 0.4)) << apart << " " << bright[i] << " " << bright[j];
    }
  EXPECT_GT(b[1].low, 0.6);   // the running engine: a rumble
  EXPECT_GT(b[2].mid, 0.8);   // the keypad: a mid tone, little else
  EXPECT_GT(bright[3], 3000.0);  // the coins: bright
  // The keys differ from each other, as the keys of a phone do.
  for (size_t k = 1; k < s.keypadBeeps.size(); ++k) EXPECT_NE(s.keypadBeeps[k]->samples(), s.keypadBeeps[0]->samples());
}
