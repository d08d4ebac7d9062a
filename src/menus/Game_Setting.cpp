/*
 * Button names become quality presets or sound volumes, and update copies the slider value to the
 * listener volume. start goes through btnclick as well, so the panel begins on the middle preset
 * with its tick shown.
 */
#include "menus/Game_Setting.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/QualitySettings.h"
#include "sound/SoundManager.h"

void Game_Setting::start() { btnclick("btnMid"); }

void Game_Setting::update() {
  if (engine::Slider* bar = soundBar.get()) engine::AudioListener::set_volume(bar->value());
}

void Game_Setting::btnclick(std::string_view name) {
  auto tick = [this](size_t shown, int preset) {
    engine::QualitySettings::set_quality_level(preset, true);
    for (size_t i = 0; i < Defaultcheck.size() && i < 3; ++i)
      if (engine::GameObject* g = Defaultcheck[i].get()) g->set_active(i == shown);
  };
  if (name == "btnLow") {
    tick(0, 3);
  } else if (name == "btnMid") {
    tick(1, 4);
  } else if (name == "btnHigh") {
    tick(2, 5);
  } else if (name == "OnMusic" || name == "OffMusic") {
    SoundManager::globalMusicVolume = name == "OnMusic" ? 1.0f : 0.0f;
    // Both music buttons set this to full, so turning the music off leaves the interface sounds
    // audible.
    SoundManager::globalUISoundsVolume = 1.0f;
  }
}
