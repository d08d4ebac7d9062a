/*
 * Makes the menus' picture and sounds in code and holds their settings. The picture and the two
 * click sounds are each built by a lambda that initialises a function-local static, so the work is
 * done at the first call and later calls return the same object. The settings are one global
 * object that a statics reset puts back to its defaults.
 */
#include "scenes/MenuContent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSynth.h"
#include "engine/core/Math.h"
#include "engine/core/Statics.h"
#include "scenes/GameSounds.h"

namespace scenes {

using namespace engine;

namespace {
MenuSettings g_settings;
// Assigns into the same object, so a reference taken from menu_settings() stays valid and sees the
// defaults again.
HE_STATICS_RESET({ g_settings = MenuSettings{}; });
}  // namespace

MenuSettings& menu_settings() { return g_settings; }

SpritePtr house_at_night_sprite() {
  static SpritePtr sprite = [] {
    const int w = 320, h = 200;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    // Overwrites the pixel, alpha included, without blending; what is drawn later covers what was
    // drawn before. Points outside the picture are skipped.
    auto put = [&](int x, int y, Vec4 c) {
      if (x < 0 || y < 0 || x >= w || y >= h) return;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f);
    };
    const Vec4 moon(0.85f, 0.86f, 0.78f, 1.0f), glow(0.5f, 0.55f, 0.7f, 0.18f);
    const Vec4 house(0.09f, 0.08f, 0.09f, 1.0f), lit(0.95f, 0.62f, 0.22f, 1.0f), dark(0.12f, 0.1f, 0.1f, 1.0f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float dx = static_cast<float>(x - 255), dy = static_cast<float>(y - 62);
        float d = std::sqrt(dx * dx + dy * dy);
        if (d < 24.0f) {
          put(x, y, moon);
        } else if (d < 58.0f) {
          // The halo fades in a straight line from the moon's edge to radius 58: at d = 41 the
          // alpha is 0.18 * (1 - 17 / 34) = 0.09.
          put(x, y, Vec4(glow.r, glow.g, glow.b, glow.a * (1.0f - (d - 24.0f) / 34.0f)));
        }
        bool body = x >= 70 && x < 230 && y >= 110 && y < 200;
        // The roof widens downwards in whole numbers: at y = 80 the half width is 30 * 95 / 60 =
        // 47, and at y = 50 it is 0, so nothing is drawn there.
        bool roof = y >= 50 && y < 110 && std::abs(x - 150) < (y - 50) * 95 / 60;
        bool chimney = x >= 190 && x < 205 && y >= 55 && y < 90;
        bool ground = y >= 192;
        if (body || roof || chimney || ground) put(x, y, house);
        bool window_lit = x >= 90 && x < 115 && y >= 125 && y < 150;
        bool window_dark = x >= 185 && x < 210 && y >= 125 && y < 150;
        bool attic = std::abs(x - 150) < 9 && y >= 80 && y < 98;
        bool door = x >= 138 && x < 162 && y >= 155 && y < 192;
        // Every twelfth column and row keeps the house colour as a window bar: x = 90, 102 and
        // 114, which are both edges and the middle of the 25 pixel window.
        if (window_lit) put(x, y, (x - 90) % 12 == 0 || (y - 125) % 12 == 0 ? house : lit);
        if (window_dark || attic || door) put(x, y, dark);
      }
    return Sprite::from_pixels(w, h, std::move(px), "House At Night");
  }();
  return sprite;
}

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

// Keeps no static of its own, unlike the clips above: each call goes on to make_menu_music.
ClipRef menu_music_clip() { return make_menu_music(); }

}  // namespace scenes
