#include "state/ControlSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"

namespace {

engine::SettingsStore& store() { return engine::World::get().service<engine::SettingsStore>(); }

}  // namespace

int ControlSettings::mouse_sensitivity_percent() {
  return std::clamp(store().get_int(kMouseSensitivity, kDefaultSensitivity), kMinSensitivity, kMaxSensitivity);
}

void ControlSettings::set_mouse_sensitivity_percent(int percent) {
  store().set_int(kMouseSensitivity, std::clamp(percent, kMinSensitivity, kMaxSensitivity));
  store().flush();
}

bool ControlSettings::invert_y() { return store().get_int(kInvertY, 0) != 0; }

void ControlSettings::set_invert_y(bool on) {
  store().set_int(kInvertY, on ? 1 : 0);
  store().flush();
}
