#pragma once
// The player's control and comfort choices, each read from and written to the settings store
// on every call (nothing is kept in memory). Keys of their own, beside the game's saved keys:
//   "opt.mouseSensitivity"  int, 100: captured-mouse look speed in percent [Limit: 10..400]
//   "opt.invertY"           int, 0: 1 = moving the mouse up looks down
//   "opt.fov"               int, 62: vertical field of view in degrees [Limit: 60..100]
//   "opt.hudScale"          int, 100: size of the game screen's buttons and text, percent [Limit: 75..150]
//   "opt.contrastCrosshair" int, 0: 1 = a thick, bright crosshair
//   "opt.scareLow"          int, 0: 1 = the capture's blood flash is dimmed
//   "opt.hints"             int, 0: the game screen's hint button; 0 = as the game type has it
//                           (on, off in challenge mode), 1 = on, 2 = off [Limit: 0..2]
// A value out of range in the store (an old or damaged save) reads as the nearest valid one.
class ControlSettings {
 public:
  static constexpr const char* kMouseSensitivity = "opt.mouseSensitivity";
  static constexpr const char* kInvertY = "opt.invertY";

  static constexpr const char* kFieldOfView = "opt.fov";
  static constexpr const char* kHudScale = "opt.hudScale";
  static constexpr const char* kContrastCrosshair = "opt.contrastCrosshair";
  static constexpr const char* kScareLow = "opt.scareLow";
  static constexpr const char* kHints = "opt.hints";

  static constexpr int kMinSensitivity = 10, kMaxSensitivity = 400, kDefaultSensitivity = 100;
  static constexpr int kMinFov = 60, kMaxFov = 100, kDefaultFov = 62;  // 62: the game's own view
  static constexpr int kMinHudScale = 75, kMaxHudScale = 150, kDefaultHudScale = 100;

  static int mouse_sensitivity_percent();
  static float mouse_sensitivity() { return static_cast<float>(mouse_sensitivity_percent()) / 100.0f; }
  static void set_mouse_sensitivity_percent(int percent);  // clamped; saved and flushed
  static bool invert_y();
  static void set_invert_y(bool on);  // saved and flushed
  static int field_of_view();
  static void set_field_of_view(int degrees);  // clamped; saved and flushed
  static int hud_scale_percent();
  static void set_hud_scale_percent(int percent);  // clamped; saved and flushed
  static bool contrast_crosshair();
  static void set_contrast_crosshair(bool on);
  static bool scare_low();
  static void set_scare_low(bool on);

  // The hint button: as the game type has it until the player chooses.
  enum class Hints { Default = 0, On = 1, Off = 2 };
  static Hints hints();
  static void set_hints(Hints choice);  // saved and flushed
  // Whether the hint button shows in a game of type `gamemode` (the saved "gamemode": 2 is
  // challenge mode, where hints are off unless the player turned them on).
  static bool hints_shown(int gamemode);
};
