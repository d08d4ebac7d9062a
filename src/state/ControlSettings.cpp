/*
 * Reads and writes the player's options straight through the settings store. Percentages and
 * degrees are clamped on both the way in and the way out, while switches are stored as 1 or 0.
 * Each setter flushes at once, so a choice survives a quit right after it.
 */
#include "state/ControlSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"

namespace {

engine::SettingsStore& store() { return engine::World::get().service<engine::SettingsStore>(); }

}  // namespace

int ControlSettings::mouse_sensitivity_percent() {
  // Only the result is corrected: a stored 900 reads as 400 but stays 900 until the next set.
  return std::clamp(store().get_int(kMouseSensitivity, kDefaultSensitivity), kMinSensitivity, kMaxSensitivity);
}

void ControlSettings::set_mouse_sensitivity_percent(int percent) {
  store().set_int(kMouseSensitivity, std::clamp(percent, kMinSensitivity, kMaxSensitivity));
  store().flush();
}

// Any stored value other than 0 counts as on.
bool ControlSettings::invert_y() { return store().get_int(kInvertY, 0) != 0; }

void ControlSettings::set_invert_y(bool on) {
  store().set_int(kInvertY, on ? 1 : 0);
  store().flush();
}

namespace {

// lo must not exceed hi, as std::clamp requires.
int read_clamped(const char* key, int fallback, int lo, int hi) {
  return std::clamp(store().get_int(key, fallback), lo, hi);
}
void write(const char* key, int value) {
  store().set_int(key, value);
  store().flush();
}

}  // namespace

int ControlSettings::field_of_view() { return read_clamped(kFieldOfView, kDefaultFov, kMinFov, kMaxFov); }
void ControlSettings::set_field_of_view(int degrees) { write(kFieldOfView, std::clamp(degrees, kMinFov, kMaxFov)); }
int ControlSettings::hud_scale_percent() {
  return read_clamped(kHudScale, kDefaultHudScale, kMinHudScale, kMaxHudScale);
}
void ControlSettings::set_hud_scale_percent(int percent) {
  write(kHudScale, std::clamp(percent, kMinHudScale, kMaxHudScale));
}
bool ControlSettings::contrast_crosshair() { return store().get_int(kContrastCrosshair, 0) != 0; }
void ControlSettings::set_contrast_crosshair(bool on) { write(kContrastCrosshair, on ? 1 : 0); }
bool ControlSettings::scare_low() { return store().get_int(kScareLow, 0) != 0; }
void ControlSettings::set_scare_low(bool on) { write(kScareLow, on ? 1 : 0); }

ControlSettings::Hints ControlSettings::hints() {
  // Clamped before the cast, so the result is a named choice: a stored 7 becomes 2, Off.
  return static_cast<Hints>(read_clamped(kHints, static_cast<int>(Hints::Default), 0, 2));
}
void ControlSettings::set_hints(Hints choice) { write(kHints, static_cast<int>(choice)); }
bool ControlSettings::hints_shown(int gamemode) {
  constexpr int kChallenge = 2;
  switch (hints()) {
    case Hints::On: return true;
    case Hints::Off: return false;
    // Without a choice by the player, the game type decides below: 2 gives false, 0 and 1 give
    // true.
    case Hints::Default: break;
  }
  return gamemode != kChallenge;
}
