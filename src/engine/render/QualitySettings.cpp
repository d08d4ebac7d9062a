/*
 * Keeps the chosen level and a change counter as process-wide state and looks levels up in a fixed
 * table, lowest first; a reader notices a change by comparing counters.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {

namespace {
// Level 3 is what slow machines (a software rasteriser on two cores) still draw at 60 fps.
constexpr QualityPreset kPresets[] = {
    {"Very Low", 0.5f, 0, 1, false, 0},
    {"Low", 0.75f, 0, 2, false, 0},
    {"Medium", 1.0f, 0, 4, false, 0},
    {"High", 1.0f, 2, 6, true, 512},
    {"Very High", 1.0f, 4, 8, true, 1024},
};
int g_level = QualitySettings::kDefaultLevel;
uint64_t g_version = 0;
}  // namespace

// The counter goes up rather than back to 0, so a version remembered earlier cannot match by
// chance.
HE_STATICS_RESET({
  g_level = QualitySettings::kDefaultLevel;
  ++g_version;
});

int QualitySettings::quality_level() { return g_level; }

void QualitySettings::set_quality_level(int level, bool) {
  level = std::clamp(level, kMinLevel, kMaxLevel);
  // Compared after clamping: asking for 9 at level 5 changes nothing.
  if (level == g_level) return;
  g_level = level;
  ++g_version;
}

const QualityPreset& QualitySettings::preset(int level) {
  return kPresets[std::clamp(level, kMinLevel, kMaxLevel) - kMinLevel];
}

uint64_t QualitySettings::version() { return g_version; }

}  // namespace engine
