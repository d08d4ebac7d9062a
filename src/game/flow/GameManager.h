#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

// Owner of the outcome of one run of the game scene (one day of a game). It reads the mode and
// the chosen character when the scene starts, shows that character's villain and picks a set of
// explore props; when play begins it applies the mode (fog, props, extra locks, the practice
// variant). Every frame it watches the two end flags and runs the matching end once: a wait in
// game time, then the end panel with the game frozen. A run has one end: once the game-over or the
// level-complete end has started, the other neither starts nor reports (the flags stay set). It serves the pause panel and the end
// panels, and reports the start and the end of each run as analytics progression events.
class GameManager : public engine::Behaviour {
 public:
  // The GameManager of the loaded game scene; set when it starts.
  static engine::Ref<GameManager> Instance;
  // Set when the villain has killed the player; cleared when a scene run starts.
  static bool isGameOver;
  // Set when the player reaches the finish trigger; cleared when a scene run starts.
  static bool isLevelComplete;

  // Seconds from a flag to its end panel, through the per-frame end check.
  static constexpr float kGameOverWait = 5.0f;
  static constexpr float kLevelCompleteWait = 2.0f;

  // ---- Scene settings
  engine::ClipRef GP_BGSound;                                // the game-play music
  engine::Ref<engine::GameObject> LevelComplete;             // level-complete panel
  engine::Ref<engine::GameObject> GameOver;                  // game-over panel
  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::GameObject> RateUsPanel;               // both its buttons lead on to LevelComplete
  engine::Ref<engine::GameObject> GamePlayPanel;             // in-game buttons
  engine::Ref<engine::GameObject> TouchControls;             // root of the stick and touch buttons
  engine::Ref<engine::GameObject> BloodFactor;               // blood overlay of the game screen
  engine::Ref<engine::GameObject> throwInjectioUI;           // injection-throw button
  std::vector<engine::Ref<engine::GameObject>> Players;      // villains by character index 0..4
  engine::Ref<engine::GameObject> ExtraLocks;                // shown in mode 0
  engine::Ref<engine::GameObject> LandObjectPracticeExplorer;  // practice props, mode 4
  std::vector<engine::Ref<engine::GameObject>> LandObjectExplore;  // explore-prop sets, modes 0..3
  engine::Ref<engine::GameObject> Boat;                      // hidden in mode 4
  engine::Ref<engine::GameObject> MainDoorWheelBar;          // hidden in mode 4
  // The store's details link without the app's identifier; the rate button appends the
  // platform's package identifier.
  std::string StoreLinkPrefix = "market://details?id=";

  // ---- State
  int CurrentMode = 0;              // "CurrentMode" of the settings store, read when enabled
  int selectedPlayer = 0;           // Preferences.Itemselected, read when enabled
  int RandomLandProps_Explore = 0;  // explore-prop set of this run, uniform over LandObjectExplore

  // ---- Operations
  // Applies the current mode: props, extra locks, fog, and in mode 4 the practice variant.
  void FogActivator();
  // Starts the level-complete end after `time` seconds of game time. Sends no event. Does
  // nothing once the game-over end of this run has started (a second call while the level is
  // completing starts a second wait for the same panel).
  void levelComplete(float time);
  // Starts the game-over end after `time` seconds of game time. Sends no event. Does nothing
  // once the level-complete end of this run has started.
  void GameOverFunc(float time);
  // Disables the audio source on this object.
  void Off_GP_BGSound();

  // ---- Buttons (bound in the scene)
  void btn_pause();
  void btn_resume();
  void btn_Next();      // saved level + 1; loads nothing
  void btn_MainMenu();  // loads "MainMenu"
  void btn_Replay();    // does nothing
  void btn_Rate();
  void btnRateLatter();
  void SuccessSkipVideo();  // saved level + 1, then reloads the current scene
  void Brontal();           // shows the villain before the selected one and the touch controls

  // ---- Engine hooks
  void on_enable() override;
  void start() override;
  void update() override;
  void hash_state(engine::StateHasher& h) const override;
  void on_destroy() override;

 private:
  engine::Routine waitGameOver(float time);
  engine::Routine waitlevelComplete(float time);
  // Element `index` of `list`; an index outside it logs an error and falls back to element 0.
  // Null when the list is empty (logged too) or the element is empty.
  engine::GameObject* Checked(const std::vector<engine::Ref<engine::GameObject>>& list, int index,
                              const char* listName) const;
  std::string ProgressText(const char* word) const;

  // The two ends of a run. Only one of them happens: the first to start keeps the run.
  enum class End { None, GameOver, LevelComplete };
  // True when `end` may start: no end has started in this run yet, or this one has.
  bool ClaimEnd(End end);

  End end_ = End::None;                 // the end this run has started
  bool gameOverReported_ = false;       // the end check has handled the game-over flag
  bool levelCompleteReported_ = false;  // the end check has handled the level-complete flag
};
