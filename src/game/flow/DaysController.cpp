#include "game/flow/DaysController.h"
#include "engine/core/StateHash.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerCapture.h"
#include "state/FinishedGame.h"
#include "state/Preferences.h"

namespace {

constexpr const char* kGameOverCallKey = "CallGameOverCutScene";

void SetActive(const engine::Ref<engine::GameObject>& object, bool active, const char* field) {
  if (engine::GameObject* o = object.get()) {
    o->set_active(active);
  } else {
    engine::log_error(std::string("DaysController: ") + field + " is not set");
  }
}

}  // namespace

// ---- Start of a day

void DaysController::start() {
  Preferences& prefs = Preferences::Instance();
  const int day = prefs.CurrentDays();
  // Only a stored 0 is the first day: a damaged index shown with panel 0 still plays at once.
  // Taken now, so a capture during the panel does not turn day 0 into a later day.
  firstDay_ = day == 0;
  engine::log_info("Current Day Num=" + std::to_string(day));
  engine::log_info("Total Given Days=" + std::to_string(prefs.Days()));

  engine::Ref<engine::GameObject> panel = DayPanel(day);
  if (engine::GameObject* p = panel.get()) p->set_active(true);
  start_routine(DayStart(panel, kDayPanelSeconds));

  SoundPlayer = get_component<engine::AudioSource>();
  if (!SoundPlayer) engine::log_error("DaysController: no AudioSource on its object, no player voice will play");
  if (GameSounds.empty()) engine::log_error("DaysController: GameSounds is empty, no player voice will play");
}

engine::GameObject* DaysController::DayPanel(int day) const {
  if (daysPanel.empty()) {
    engine::log_error("DaysController: daysPanel is empty, no day panel for day " + std::to_string(day));
    return nullptr;
  }
  const int last = static_cast<int>(daysPanel.size()) - 1;
  const int index = std::clamp(day, 0, last);
  if (index != day) {
    // A saved day index the scene has no panel for: a damaged store, not a reason to crash.
    engine::log_error("DaysController: no day panel for day " + std::to_string(day) + " (" +
                      std::to_string(daysPanel.size()) + " panels), showing panel " + std::to_string(index));
  }
  engine::Image* image = daysPanel[static_cast<size_t>(index)].get();
  if (!image) {
    engine::log_error("DaysController: daysPanel[" + std::to_string(index) + "] is not set");
    return nullptr;
  }
  return &image->game_object();
}

engine::Routine DaysController::DayStart(engine::Ref<engine::GameObject> panel, float wait) {
  co_await engine::wait_seconds(wait);
  if (engine::GameObject* p = panel.get()) p->set_active(false);
  if (!firstDay_) {
    SetActive(animCam, false, "animCam");
    SetActive(StartText, false, "StartText");
    SetActive(Player, true, "Player");
    SetActive(MainCamera, true, "MainCamera");
    SetActive(GP_Panel, true, "GP_Panel");
    SetActive(PlayerStick, true, "PlayerStick");
    SetActive(EvilHome, true, "EvilHome");
    if (GameManager* manager = GameManager::Instance.get()) {
      manager->FogActivator();
    } else {
      engine::log_error("DaysController: no GameManager.Instance in the scene, the mode is not applied");
    }
  } else {
    // The opening cutscene plays; its end calls StartCutSceneManager::startGame.
    SetActive(animCam, true, "animCam");
    SetActive(StartText, true, "StartText");
  }
}

// ---- Captures

void DaysController::update() {
  CaptureCheck();
  RandomVoice();
}

void DaysController::CaptureCheck() {
  if (!PlayerCapture::playerDead) return;
  // Consumed here, so each capture costs one day and none is left over for a later game.
  PlayerCapture::playerDead = false;
  Preferences& prefs = Preferences::Instance();
  const int days = prefs.Days();
  if (days > 0) {
    // Saved before the wait: leaving the game now still keeps the lost day.
    prefs.Days(days - 1);
    prefs.CurrentDays(prefs.CurrentDays() + 1);
    AnnounceCapture(days - 1);
    start_routine(ReloadDay());
    return;
  }
  AnnounceCapture(-1);
  // No day is left: the game is over from here (the game manager's end follows the cutscene),
  // so leaving during the cutscene does not make its last night one to go on with.
  FinishedGame::Mark();
  if (days < 0) {
    // A damaged store: counting on from below 0 would let the game go on without end.
    engine::log_error("DaysController: saved days " + std::to_string(days) + " is below 0, no day is left");
  }
  invoke([this] { CallGameOverCutScene(); }, kGameOverCallSeconds, kGameOverCallKey);
}

engine::Routine DaysController::ReloadDay() {
  co_await engine::wait_seconds(kReloadSeconds);
  world().load_scene("GamePlay");
}

void DaysController::CallGameOverCutScene() {
  if (engine::GameObject* p = CaughtPanel.get()) p->set_active(false);
  SetActive(Player, true, "Player");
  SetActive(MainCamera, true, "MainCamera");
  if (!PlayerCapture::GameOverCutScene || !PlayerCapture::GameOverCutScene()) {
    engine::log_error("DaysController: no Detection.Instance in the scene, no game-over cutscene");
  }
  cancel_invoke(kGameOverCallKey);
  // Its voices end with it.
  engine::destroy(game_object(), kRemoveSeconds);
}

std::string DaysController::CaughtMessage(int days_left) {
  if (days_left < 0) return "Caught \xE2\x80\x94 no night left";
  const int nights = days_left + 1;
  return "Caught \xE2\x80\x94 " + std::to_string(nights) + (nights == 1 ? " night left" : " nights left");
}

void DaysController::AnnounceCapture(int days_left) {
  if (engine::Text* t = CaughtText.get()) t->text = CaughtMessage(days_left);
  if (engine::GameObject* p = CaughtPanel.get()) p->set_active(true);
}

// ---- Player voices

void DaysController::RandomVoice() {
  if (Soundtimer > 0.0f) {
    Soundtimer -= engine::Time::dt();
    return;
  }
  Soundtimer = kVoiceSeconds;
  if (GameSounds.empty()) return;  // logged at start
  RandomPlayerVoices = engine::Random::range(0, static_cast<int>(GameSounds.size()));
  engine::AudioSource* source = SoundPlayer.get();
  // A voice still sounding is not cut off: this one is skipped, the next try is 30 s on.
  if (!source || source->is_playing()) return;
  if (const engine::ClipRef& clip = GameSounds[static_cast<size_t>(RandomPlayerVoices)]) source->play_one_shot(clip);
}

void DaysController::hash_state(engine::StateHasher& h) const {
  h.add(Soundtimer);
  h.add(RandomPlayerVoices);
  h.add(firstDay_);
}
