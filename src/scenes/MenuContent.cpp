#include "scenes/MenuContent.h"

#include "engine/audio/AudioSynth.h"
#include "engine/core/Statics.h"

namespace scenes {

using namespace engine;

namespace {
MenuSettings g_settings;
HE_STATICS_RESET({ g_settings = MenuSettings{}; });
}  // namespace

MenuSettings& menu_settings() { return g_settings; }

ClipRef menu_click_clip() {
  static ClipRef clip = [] {
    ClipRef knock = synth::noise("click-noise", 0.05f, 0.6f, 7, 0.6f);
    ClipRef body = synth::tone("click-body", {.frequency = 420.0f, .end_frequency = 180.0f, .seconds = 0.05f,
                                              .amplitude = 0.5f});
    ClipRef mixed = synth::mix("Menu Click", {{knock, 0.6f}, {body, 0.8f}});
    return synth::envelope(*mixed, {.attack = 0.001f, .decay = 0.02f, .sustain = 0.2f, .release = 0.02f});
  }();
  return clip;
}

ClipRef menu_ui_clip() {
  static ClipRef clip = [] {
    ClipRef t = synth::tone("Menu Tick", {.frequency = 880.0f, .end_frequency = 660.0f, .seconds = 0.06f,
                                          .amplitude = 0.35f, .wave = synth::Wave::Triangle});
    return synth::envelope(*t, {.attack = 0.002f, .decay = 0.03f, .sustain = 0.3f, .release = 0.02f});
  }();
  return clip;
}

ClipRef menu_music_clip() {
  static ClipRef clip = [] {
    const float seconds = 8.0f;
    std::vector<synth::Layer> layers;
    layers.push_back({synth::tone("drone-a", {.frequency = 55.0f, .seconds = seconds, .amplitude = 0.35f}), 1.0f});
    layers.push_back({synth::tone("drone-b", {.frequency = 82.4f, .seconds = seconds, .amplitude = 0.18f,
                                              .wave = synth::Wave::Triangle}),
                      1.0f});
    layers.push_back({synth::noise("wind", seconds, 0.12f, 3, 0.97f), 1.0f});
    // A few far-off notes of a music box, out of tune.
    const float notes[] = {659.3f, 587.3f, 523.3f, 493.9f};
    for (int i = 0; i < 4; ++i) {
      ClipRef n = synth::tone("note", {.frequency = notes[i] * 0.997f, .seconds = 1.2f, .amplitude = 0.12f});
      layers.push_back({synth::envelope(*n, {.attack = 0.004f, .decay = 0.4f, .sustain = 0.15f, .release = 0.6f}),
                        1.0f, 0.6f + 1.7f * static_cast<float>(i)});
    }
    ClipRef mixed = synth::mix("Menu Music", layers);
    return synth::envelope(*mixed, {.attack = 0.3f, .decay = 0.0f, .sustain = 1.0f, .release = 0.3f});
  }();
  return clip;
}

}  // namespace scenes
