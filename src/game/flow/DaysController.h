#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

// The days of a game, one per load of the game scene. At start it shows the day's panel for
// 3 s, then plays the opening cutscene on the first day (index 0) or hands play over at once on
// a later day. Every frame it consumes the capture flag (PlayerCapture::playerDead, which the
// villain raises as OrvellaDetection::playerDead): with a day left it saves the lost day and
// reloads "GamePlay" 4 s later; with none it runs the game-over cutscene (PlayerCapture's hook)
// 2.5 s later and then removes itself. It also plays a random player voice every 30 s.
//
// Saved values: Preferences::Days() ("days", captures still survivable) and
// Preferences::CurrentDays() ("leftdays", index of the current day).
class DaysController : public engine::Behaviour {
 public:
  static constexpr float kDayPanelSeconds = 3.0f;      // game time
  static constexpr float kReloadSeconds = 4.0f;        // from a capture with a day left to the reload
  static constexpr float kGameOverCallSeconds = 2.5f;  // from the last capture to the cutscene call
  static constexpr float kRemoveSeconds = 1.0f;        // from the cutscene call to this object's removal
  static constexpr float kVoiceSeconds = 30.0f;        // between two voice tries

  // ---- Scene settings
  // The panel of each day, by day index. A saved index outside the list (a damaged store) is
  // logged and the nearest panel is shown. [>= 1 entry; 5 for the menus' day counts]
  std::vector<engine::Ref<engine::Image>> daysPanel;
  engine::Ref<engine::GameObject> animCam;      // the opening cutscene's camera
  engine::Ref<engine::GameObject> StartText;    // the text shown with the opening cutscene
  engine::Ref<engine::GameObject> Player;       // the player (hidden by the capture)
  engine::Ref<engine::GameObject> MainCamera;   // the player's camera (hidden by the capture)
  engine::Ref<engine::GameObject> GP_Panel;     // the in-game buttons
  engine::Ref<engine::GameObject> PlayerStick;  // the movement stick
  engine::Ref<engine::GameObject> EvilHome;     // the house content switched on when play begins
  std::vector<engine::ClipRef> GameSounds;      // the player voices [>= 1]
  // [opt] The capture's announcement ("Caught — 2 nights left"), shown from the capture until
  // the scene reloads or the game-over cutscene takes over, and its text.
  engine::Ref<engine::GameObject> CaughtPanel;
  engine::Ref<engine::Text> CaughtText;

  // What the announcement says when a capture leaves `days_left` captures survivable (-1: none
  // was left, the game is over).
  static std::string CaughtMessage(int days_left);

  // ---- State
  engine::Ref<engine::AudioSource> SoundPlayer;  // the audio source of this object, taken at start
  float Soundtimer = kVoiceSeconds;             // seconds of game time to the next voice try
  int RandomPlayerVoices = 0;                   // index in GameSounds of the voice picked last

  void start() override;
  void update() override;
  void hash_state(engine::StateHasher& h) const override;

 private:
  engine::Routine DayStart(engine::Ref<engine::GameObject> panel, float wait);
  engine::Routine ReloadDay();
  // Hands the player back for the cutscene, runs Detection's capture hook and removes this
  // controller's object a second later. A delayed call, keyed by its name.
  void CallGameOverCutScene();
  void CaptureCheck();
  void RandomVoice();
  void AnnounceCapture(int days_left);
  // The panel object of day `day`; an index outside daysPanel is logged and clamped.
  engine::GameObject* DayPanel(int day) const;

  bool firstDay_ = false;  // this run is day 0 (as saved when it started)
};
