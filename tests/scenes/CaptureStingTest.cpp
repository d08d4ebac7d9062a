// The capture as it is heard: the villain's real capture step on a small scene, wired with the
// game's sounds, recorded from the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/villain/OrvellaDetection.h"
#include "scenes/GameSounds.h"
#include "scenes/HouseBuilder.h"
#include "sound/Breathing.h"
#include "state/ControlSettings.h"
#include "support/RecordAudioOutput.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// At the clips' own rate, so that the flat mix passes them through unresampled.
constexpr int kRate = kDefaultSampleRate;
constexpr int kFrameSamples = kRate / 60;

// Mono sum of the interleaved mix from frame `from`, `count` frames long.
std::vector<float> mono(const std::vector<float>& stereo, size_t from, size_t count) {
  std::vector<float> out;
  for (size_t f = from; f < from + count && 2 * f + 1 < stereo.size(); ++f) out.push_back(0.5f * (stereo[2 * f] + stereo[2 * f + 1]));
  return out;
}
std::vector<float> mono(const AudioClip& c, size_t count) {
  std::vector<float> out;
  for (size_t f = 0; f < count && f < c.frames(); ++f) out.push_back(0.5f * (c.sample(f, 0) + c.sample(f, 1)));
  return out;
}
double rms(const std::vector<float>& x) {
  double e = 0.0;
  for (float v : x) e += double(v) * v;
  return x.empty() ? 0.0 : std::sqrt(e / x.size());
}
// The energy-weighted mean frequency (from the slope's power against the signal's): a low-pass
// brings it down.
double brightness_hz(const std::vector<float>& x, int rate) {
  double e = 0.0, d = 0.0;
  for (size_t i = 1; i < x.size(); ++i) {
    e += double(x[i]) * x[i];
    d += double(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
  }
  return e > 0.0 ? std::sqrt(d / e) * rate / 6.283185307 : 0.0;
}
double db(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-9)); }

// A player 1.3 m from the main villain, eyes at 1.6 m, facing it; with `board`, a low board
// between the player's eyes and the villain's feet (the lower half of a door leaf beside it),
// below the line to its head. The player walks in; the villain attacks and, 1 s later, catches.
struct Capture {
  std::vector<float> mix;
  size_t capture_at = 0;  // first sample of the capture frame's mix
};

Capture capture(bool board, bool scare_low, AudioBus heard) {
  TestWorld tw{1.0f / 60.0f};
  Capture out;
  tw->service<AudioMixer>().set_output(std::make_unique<testing_support::RecordAudioOutput>(out.mix, kRate));
  ControlSettings::set_scare_low(scare_low);
  for (AudioBus b : {AudioBus::Effects, AudioBus::Music, AudioBus::Voices, AudioBus::UI})
    AudioMixer::set_bus_volume(b, b == heard ? 1.0f : 0.0f);

  GameObject& body = tw.create("Body");
  body.set_tag("Player");
  body.transform().set_position({0.0f, 0.9f, 8.0f});  // outside the senses at first
  CapsuleCollider& capsule = body.add_component<CapsuleCollider>();
  capsule.set_radius(0.3f);
  capsule.set_height(1.8f);
  GameObject& eyes = tw.create("Main Camera", &body);
  eyes.transform().set_local_position({0.0f, 0.7f, 0.0f});
  eyes.add_component<AudioListener>();
  GameObject& front = tw.create("Villain front camera");
  front.set_active(false);
  GameObject& blood = tw.create("Blood screen");
  blood.set_active(false);

  GameObject& villain = tw.create("Orvella");
  villain.transform().set_position({0.0f, 0.0f, 1.3f});
  AudioSource& voice = villain.add_component<AudioSource>();
  SphereCollider& senses = villain.add_component<SphereCollider>();
  senses.set_is_trigger(true);
  senses.set_radius(3.5f);
  senses.set_center({0.0f, 1.0f, 0.0f});
  OrvellaDetection& d = villain.add_component<OrvellaDetection>();
  d.player = body;
  d.mainCam = eyes;
  d.OrvellaFrontCam = front;
  d.bloodScreen = blood;
  d.source = voice;

  if (board) {
    GameObject& leaf = tw.create("Door leaf, lower half");
    leaf.transform().set_position({0.0f, 0.4f, 0.9f});
    leaf.add_component<BoxCollider>().set_size({1.0f, 0.8f, 0.05f});
  }

  const scenes::GameSounds& sounds = scenes::make_game_sounds();
  std::vector<Ref<GameObject>> villains{Ref<GameObject>(villain)};
  scenes::wire_placed_sounds(villains, body, sounds);
  scenes::wire_event_sounds(tw.world(), scenes::House{}, {}, villains, sounds, nullptr);
  // Only the capture is measured: the sighting laugh is silent and the villain holds its breath.
  d.orvellaLough = {synth::silence("quiet", 0.01f, kRate)};
  if (Breathing* b = villain.get_component<Breathing>()) b->set_enabled(false);

  tw.step(5);
  body.transform().set_position({0.0f, 0.9f, 0.0f});
  for (int i = 0; i < 200 && !OrvellaDetection::playerDead; ++i) tw.step();
  EXPECT_TRUE(OrvellaDetection::playerDead);
  out.capture_at = out.mix.size() / 2 - kFrameSamples;
  tw.step(40);
  return out;
}

}  // namespace

// The sting lands on the capture frame as it was made: not placed at the villain, not muffled by
// anything beside it; the low capture scare plays the soft sting 12 dB down.
TEST(CaptureSting, SitsOnTheCaptureFrameUnfiltered) {
  const scenes::GameSounds& sounds = scenes::make_game_sounds();
  const size_t window = kRate / 5;  // the first 200 ms
  struct Case {
    const char* name;
    bool scare_low;
    const AudioClip& clip;
    float gain;
  } cases[] = {{"full scare", false, *sounds.captureSting, 1.0f},
               {"low scare", true, *sounds.captureStingSoft, scenes::kLowScareGain}};
  double full_rms = 0.0, full_brightness = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Capture cap = capture(true, c.scare_low, AudioBus::Effects);
    // Onset: where the mix first passes a tenth of the sting's peak, against where the sting
    // itself does, within 2 ms of each other.
    const float threshold = 0.1f * synth::peak(c.clip) * c.gain;
    auto first_above = [](const std::vector<float>& x, float level) {
      for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > level) return static_cast<double>(i);
      return -1.0;
    };
    const double heard_at = first_above(mono(cap.mix, cap.capture_at - kFrameSamples, 3 * kFrameSamples), threshold);
    const double made_at = first_above(mono(c.clip, c.clip.frames()), threshold / c.gain);
    ASSERT_GE(heard_at, 0.0) << "no sting";
    EXPECT_NEAR((heard_at - kFrameSamples) / kRate, made_at / c.clip.sample_rate(), 0.002);

    const std::vector<float> sting = mono(cap.mix, cap.capture_at, window);
    const std::vector<float> made = mono(c.clip, static_cast<size_t>(c.clip.sample_rate() / 5));
    const double made_brightness = brightness_hz(made, c.clip.sample_rate());
    EXPECT_NEAR(db(rms(sting) / (rms(made) * c.gain)), 0.0, 1.0);
    EXPECT_NEAR(brightness_hz(sting, kRate), made_brightness, 0.1 * made_brightness);
    if (!c.scare_low) {
      full_rms = rms(sting);
      full_brightness = brightness_hz(sting, kRate);
    } else {
      EXPECT_LE(db(rms(sting) / full_rms), -12.0);
      EXPECT_LT(brightness_hz(sting, kRate), 0.75 * full_brightness);  // softer, not only quieter
    }
  }
}

// The villain's capture cry is heard from its mouth: a board beside it, below the line from the
// player's eyes to its head, leaves the cry as bright and as loud as with nothing there.
TEST(CaptureSting, TheCaptureCryIsNotMuffledByWhatIsBesideTheVillain) {
  const size_t window = kRate * 3 / 10;
  const Capture open = capture(false, false, AudioBus::Voices);
  const Capture boarded = capture(true, false, AudioBus::Voices);
  const std::vector<float> a = mono(open.mix, open.capture_at, window), b = mono(boarded.mix, boarded.capture_at, window);
  ASSERT_GT(rms(a), 0.01);
  EXPECT_NEAR(db(rms(b) / rms(a)), 0.0, 1.0);
  EXPECT_NEAR(brightness_hz(b, kRate), brightness_hz(a, kRate), 0.05 * brightness_hz(a, kRate));
}
