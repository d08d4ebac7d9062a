/*
 * Polls the day and the panel against the previous frame's values; start() takes the baseline, so
 * starting on a later day stays quiet.
 */
#include "scenes/CaptureRumble.h"

#include "engine/input/Input.h"
#include "state/Preferences.h"

namespace scenes {

void CaptureRumble::start() {
  day_ = Preferences::Instance().CurrentDays();
  over_ = gameOver && gameOver->active_in_hierarchy();
}

void CaptureRumble::update() {
  const int day = Preferences::Instance().CurrentDays();
  const bool over = gameOver && gameOver->active_in_hierarchy();
  // Day 2 to 3 rumbles once; a drop to 0 just lowers the baseline.
  if (day > day_ || (over && !over_)) engine::Input::rumble(low, high, seconds);
  day_ = day;
  over_ = over;
}

}  // namespace scenes
