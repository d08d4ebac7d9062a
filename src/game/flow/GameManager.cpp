#include "game/flow/GameManager.h"
#include "engine/core/StateHash.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/kits/Analytics.h"
#include "engine/platform/App.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSettings.h"
#include "sound/SoundManager.h"
#include "state/FinishedGame.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"

engine::Ref<GameManager> GameManager::Instance;
bool GameManager::isGameOver = false;
bool GameManager::isLevelComplete = false;

HE_STATICS_RESET({
  GameManager::Instance = {};
  GameManager::isGameOver = false;
  GameManager::isLevelComplete = false;
});

namespace {
// A reference that yields null is skipped without a log, unlike the helpers of this name in
// DaysController and StartCutSceneManager.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->set_active(active);
}
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->set_active(active);
}

// Fog distances of one mode (world units).
struct ModeFog {
  float start;
  float end;
};
}  // namespace

engine::GameObject* GameManager::Checked(const std::vector<engine::Ref<engine::GameObject>>& list, int index,
                                         const char* listName) const {
  // Tested before the range, because the fallback to entry 0 would read past the end of an empty
  // list.
  if (list.empty()) {
    engine::log_error(std::string(listName) + " is empty: no entry for index " + std::to_string(index));
    return nullptr;
  }
  if (index < 0 || index >= static_cast<int>(list.size())) {
    // A saved index outside the scene's list (a damaged or foreign save): show the first entry
    // rather than crash.
    engine::log_error(std::string(listName) + " has no entry for index " + std::to_string(index) + " (" +
                      std::to_string(list.size()) + " entries), using entry 0");
    index = 0;
  }
  return list[static_cast<size_t>(index)].get();
}

// With mode 2, character 1 and the word "Started" this gives "Started_Mode 2 Started_Character 1".
std::string GameManager::ProgressText(const char* word) const {
  return std::string(word) + "_Mode " + std::to_string(CurrentMode) + " " + word + "_Character " +
         std::to_string(selectedPlayer);
}

void GameManager::on_enable() {
  CurrentMode = world().service<engine::SettingsStore>().get_int(saved_keys::kCurrentMode, 0);
  selectedPlayer = Preferences::Instance().Itemselected();
  engine::Analytics::progress(engine::ProgressionStatus::Start, ProgressText("Started"));
}

void GameManager::start() {
  Instance = *this;
  SoundManager::PlayMusic(GP_BGSound);
  // Chosen in every mode, used only in modes 0 to 3.
  RandomLandProps_Explore = engine::Random::range(0, static_cast<int>(LandObjectExplore.size()));
  // Static flags outlive a scene load, so one left set would end the new run in its first update.
  isGameOver = false;
  isLevelComplete = false;
  end_ = End::None;
  gameOverReported_ = false;
  levelCompleteReported_ = false;
  // The end routines and btn_pause leave the time scale at 0, and some also pause the listener;
  // undone here so a reloaded scene does not begin frozen or silent.
  world().set_time_scale(1.0f);
  engine::AudioListener::set_paused(false);
  SetActive(Checked(Players, selectedPlayer, "Players"), true);
}

void GameManager::on_destroy() {
  // Cleared only while it still points here, so a manager that has registered since is not wiped
  // out.
  if (Instance.get() == this) Instance = {};
}

void GameManager::FogActivator() {
  static constexpr ModeFog kFog[] = {{3.0f, 4.5f}, {3.0f, 6.0f}, {3.0f, 8.0f}, {3.0f, 10.0f}, {6.0f, 15.0f}};
  // Keeps the mode within the five rows of kFog, which it indexes below.
  if (CurrentMode < 0 || CurrentMode > 4) return;  // not a mode: nothing changes

  if (CurrentMode == 4) {
    // Practice: no villain, no boat, no wheel bar, no fog.
    SetActive(Checked(Players, selectedPlayer, "Players"), false);
    SetActive(LandObjectPracticeExplorer, true);
    SetActive(Boat, false);
    SetActive(MainDoorWheelBar, false);
    engine::RenderSettings::set_fog(false);
  } else {
    SetActive(Checked(LandObjectExplore, RandomLandProps_Explore, "LandObjectExplore"), true);
    if (CurrentMode == 0) SetActive(ExtraLocks, true);
  }
  // Modes 0 to 3 set only the distances and leave the fog switch as it is; mode 2, for example,
  // gets 3 to 8. Mode 4 stores 6 to 15 although its fog is off.
  engine::RenderSettings::set_fog_start(kFog[CurrentMode].start);
  engine::RenderSettings::set_fog_end(kFog[CurrentMode].end);
}

bool GameManager::ClaimEnd(End end) {
  if (end_ != End::None && end_ != end) return false;
  // Either end finishes the game: the saved nights are no longer a night to go on with. (A
  // capture that still costs a day during the escape's wait writes the nights, which takes the
  // mark away again.)
  if (end_ == End::None) FinishedGame::Mark();
  end_ = end;
  return true;
}

void GameManager::update() {
  // Game over comes first when both flags are set by the same frame. A flag raised after the
  // other end has started (a capture during the level-complete wait) changes nothing.
  if (isGameOver) {
    // The flag stays set, so without this mark every frame would start another wait. It is set
    // even when the claim is refused, which also stops retries.
    if (!gameOverReported_) {
      gameOverReported_ = true;
      if (ClaimEnd(End::GameOver)) {
        start_routine(waitGameOver(kGameOverWait));
        engine::Analytics::progress(engine::ProgressionStatus::Fail, ProgressText("Failed"));
      }
    }
  } else if (isLevelComplete) {
    if (!levelCompleteReported_) {
      levelCompleteReported_ = true;
      if (ClaimEnd(End::LevelComplete)) {
        start_routine(waitlevelComplete(kLevelCompleteWait));
        engine::Analytics::progress(engine::ProgressionStatus::Complete, ProgressText("Completed"));
      }
    }
  }
}

void GameManager::levelComplete(float time) {
  if (ClaimEnd(End::LevelComplete)) start_routine(waitlevelComplete(time));
}

void GameManager::GameOverFunc(float time) {
  if (ClaimEnd(End::GameOver)) start_routine(waitGameOver(time));
}

engine::Routine GameManager::waitGameOver(float time) {
  co_await engine::wait_seconds(time);
  SetActive(throwInjectioUI, false);
  SetActive(GameOver, true);
  SetActive(GamePlayPanel, false);
  SetActive(TouchControls, false);
  engine::AudioListener::set_paused(true);
  SetActive(BloodFactor, false);
  // Frozen last, since the wait above counts game time and would not finish at scale 0.
  world().set_time_scale(0.0f);
}

engine::Routine GameManager::waitlevelComplete(float time) {
  engine::log_info("Level Complete");
  co_await engine::wait_seconds(time);
  SetActive(throwInjectioUI, false);
  // The audio listener is left alone here, unlike in waitGameOver.
  world().set_time_scale(0.0f);
  SetActive(LevelComplete, true);
  SetActive(GamePlayPanel, false);
  SetActive(BloodFactor, false);
  SetActive(TouchControls, false);
}

void GameManager::Off_GP_BGSound() {
  if (auto* source = get_component<engine::AudioSource>()) source->set_enabled(false);
}

void GameManager::btn_pause() {
  world().set_time_scale(0.0f);
  SetActive(pausePanel, true);
  SetActive(GamePlayPanel, false);
  SetActive(TouchControls, false);
  engine::AudioListener::set_paused(true);
  // No progression event: a pause is not the end of a play, and reporting it as a completed
  // level would count every pause as a win.
}

// Reverses each change made by btn_pause; a change added there needs its opposite here.
void GameManager::btn_resume() {
  SetActive(TouchControls, true);
  world().set_time_scale(1.0f);
  SetActive(pausePanel, false);
  SetActive(GamePlayPanel, true);
  engine::AudioListener::set_paused(false);
}

void GameManager::btn_Next() {
  Preferences& p = Preferences::Instance();
  p.Level(p.Level() + 1);
}

void GameManager::btn_MainMenu() { world().load_scene("MainMenu"); }

void GameManager::btn_Replay() {}

void GameManager::btn_Rate() {
  engine::App& app = world().service<engine::App>();
  app.open_url(StoreLinkPrefix + app.package_identifier());
  SetActive(RateUsPanel, false);
  SetActive(LevelComplete, true);
  Preferences::Instance().RateUs(1);
}

void GameManager::btnRateLatter() {
  SetActive(RateUsPanel, false);
  SetActive(LevelComplete, true);
  engine::AudioListener::set_paused(true);
}

void GameManager::SuccessSkipVideo() {
  Preferences& p = Preferences::Instance();
  p.Level(p.Level() + 1);
  // The reload runs start again, which clears the end flags and the freeze.
  world().load_scene(world().scene_name());
}

void GameManager::Brontal() {
  // Index -1 would otherwise fall back to entry 0 in Checked and show the selected villain itself.
  // With character 3, entry 2 is shown and entry 3 is not hidden.
  if (selectedPlayer <= 0) {
    // There is no villain before the first one.
    engine::log_error("Brontal: no character before index " + std::to_string(selectedPlayer));
    return;
  }
  SetActive(Checked(Players, selectedPlayer - 1, "Players"), true);
  SetActive(TouchControls, true);
}

void GameManager::hash_state(engine::StateHasher& h) const {
  h.add(isGameOver);
  h.add(isLevelComplete);
  h.add(CurrentMode);
  h.add(selectedPlayer);
  h.add(RandomLandProps_Explore);
}
