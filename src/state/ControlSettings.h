#pragma once
// The player's control and comfort choices, each read from and written to the settings store
// on every call (nothing is kept in memory). Keys of their own, beside the game's saved keys:
//   "opt.mouseSensitivity"  int, 100: captured-mouse look speed in percent [Limit: 10..400]
//   "opt.invertY"           int, 0: 1 = moving the mouse up looks down
// A value out of range in the store (an old or damaged save) reads as the nearest valid one.
class ControlSettings {
 public:
  static constexpr const char* kMouseSensitivity = "opt.mouseSensitivity";
  static constexpr const char* kInvertY = "opt.invertY";

  static constexpr int kMinSensitivity = 10, kMaxSensitivity = 400, kDefaultSensitivity = 100;

  static int mouse_sensitivity_percent();
  static float mouse_sensitivity() { return static_cast<float>(mouse_sensitivity_percent()) / 100.0f; }
  static void set_mouse_sensitivity_percent(int percent);  // clamped; saved and flushed
  static bool invert_y();
  static void set_invert_y(bool on);  // saved and flushed
};
