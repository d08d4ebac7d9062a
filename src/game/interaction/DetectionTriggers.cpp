// Detection's trigger volumes (the level-complete trigger, the main-door escape volume and the
// stairs), its two end-of-game hooks and the waiting routines that finish them.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/BlackScreen.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerCapture.h"
#include "game/interaction/Detection.h"
#include "sound/SoundManager.h"

using engine::GameObject;
using engine::Ref;

namespace {

constexpr float kCutSceneWait = 4.0f;         // from a hook to its cutscene
constexpr float kLevelCompleteAfterCut = 8.0f;  // from the escape cutscene to the level-complete panel
constexpr float kHorrorManWait = 2.0f;
const engine::Vec3 kClimb{0.0f, 2.0f, 0.0f};  // units per second, straight up
const engine::Vec3 kStairsExitStep{1.0f, 0.0f, 0.0f};
// The player's children that both hooks hide; what they are is the scene's choice.
constexpr int kHiddenChildren[] = {4, 7};

// The days controller, below this library, runs the final capture's hook through PlayerCapture.
[[maybe_unused]] const bool kGameOverHookRegistered = [] {
  PlayerCapture::GameOverCutScene = [] {
    Detection* detection = Detection::Instance.get();
    if (detection) detection->GameOverCutSceneFun();
    return detection != nullptr;
  };
  return true;
}();

void Missing(const std::string& what) { engine::log_error("Detection: " + what + " is not set"); }

// Switches `object` on or off; a missing one is logged by its field name.
void SetActive(const Ref<GameObject>& object, bool active, const char* field) {
  if (GameObject* o = object.get()) {
    o->set_active(active);
  } else {
    Missing(field);
  }
}

void FadeScreen() {
  if (BlackScreen* screen = BlackScreen::Instance.get()) {
    screen->FadeInFadeOut();
  } else {
    engine::log_error("Detection: no BlackScreen.Instance in the scene, the screen does not fade");
  }
}

}  // namespace

// ---- Trigger volumes

void Detection::on_trigger_enter(engine::Collider& other) {
  GameObject& volume = other.game_object();
  if (volume.compare_tag("Com")) {
    // The rest of the level-complete end is the GameManager's.
    GameManager::isLevelComplete = true;
  } else if (volume.compare_tag("MainDoorEscape")) {
    MainDoorEscape();
  } else if (volume.compare_tag("upstair")) {
    // Nothing happens on entry; a stairs volume that cannot work says so once per entry
    // rather than in every step spent in it.
    if (!UpStairButtons) Missing("UpStairButtons");
    if (!charaCtrl) Missing("charaCtrl (the player's CharacterController)");
    if (!UpStairsSound) Missing("UpStairsSound");
  }
}

void Detection::on_trigger_stay(engine::Collider& other) {
  if (!other.game_object().compare_tag("upstair")) return;
  if (GameObject* button = UpStairButtons.get()) button->set_active(true);
  if (!upstairs) return;
  // The request stays set: the climb goes on in every step until the player leaves.
  moveDirection = kClimb;
  if (engine::CharacterController* controller = charaCtrl.get())
    controller->move(moveDirection * 1.0f * world().dt());
  if (GameObject* button = UpStairButtons.get()) button->set_active(false);
  PlayIfSilent(UpStairsSound);
}

void Detection::on_trigger_exit(engine::Collider& other) {
  if (!other.game_object().compare_tag("upstair")) return;
  upstairs = false;
  if (GameObject* button = UpStairButtons.get()) button->set_active(false);
  // Off the top step, whatever way the player faces.
  transform().set_position(transform().position() + kStairsExitStep);
}

// ---- End-of-game hooks

void Detection::TakeAwayControls() {
  SetActive(GPButtons, false, "GPButtons");
  SetActive(PlayerParent, false, "PlayerParent");
  engine::Transform& body = transform();
  for (int index : kHiddenChildren) {
    if (index < body.child_count()) {
      body.child(index).game_object().set_active(false);
    } else {
      engine::log_error("Detection: the player object has no child " + std::to_string(index));
    }
  }
  if (GameManager* manager = GameManager::Instance.get()) {
    manager->Off_GP_BGSound();
  } else {
    engine::log_error("Detection: no GameManager.Instance in the scene, its background sound stays");
  }
  // The music plays through the sound player, not the GameManager's source: end it too.
  SoundManager::StopMusic();
  SetActive(pickUpButton, false, "pickUpButton");
  SetActive(PlayerStick, false, "PlayerStick");
}

void Detection::MainDoorEscape() {
  FadeScreen();
  if (RunAwaySound) {
    PlayIfSilent(RunAwaySound);
  } else {
    Missing("RunAwaySound");
  }
  TakeAwayControls();
  start_routine(CutSceneActive());
}

void Detection::GameOverCutSceneFun() {
  FadeScreen();
  SetActive(BloodScreen, false, "BloodScreen");
  TakeAwayControls();
  engine::RenderSettings::set_fog(false);
  start_routine(GameOverCutSceneActive());
}

// ---- Waiting routines

engine::Routine Detection::CutSceneActive() {
  co_await engine::wait_seconds(kCutSceneWait);
  SetActive(CutSceneMainDoorLevelComplete, true, "CutSceneMainDoorLevelComplete");
  if (GameManager* manager = GameManager::Instance.get()) {
    manager->levelComplete(kLevelCompleteAfterCut);
  } else {
    engine::log_error("Detection: no GameManager.Instance in the scene, the level does not complete");
  }
}

engine::Routine Detection::GameOverCutSceneActive() {
  co_await engine::wait_seconds(kCutSceneWait);
  SetActive(CutSceneGameOver, true, "CutSceneGameOver");
}

engine::Routine Detection::HorrorManOff() {
  co_await engine::wait_seconds(kHorrorManWait);
  SetActive(HorrorMan, false, "HorrorMan");
  SetActive(HorrorMan1, false, "HorrorMan1");
  SetActive(HorrorMan2, false, "HorrorMan2");
  SetActive(HorrorMan3, false, "HorrorMan3");
}
