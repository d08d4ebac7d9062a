/*
 * Switches the scene from cutscene to play in one pass, the same handover that
 * DaysController::DayStart makes on later days.
 */
#include "game/flow/StartCutSceneManager.h"

#include <string>

#include "game/flow/GameManager.h"

namespace {
// An unset field is logged and the remaining steps still run.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active, const char* field) {
  if (engine::GameObject* o = object.get()) {
    o->set_active(active);
  } else {
    engine::log_error(std::string("StartCutSceneManager: ") + field + " is not set");
  }
}
}  // namespace

void StartCutSceneManager::startGame() {
  SetActive(animCam, false, "animCam");
  SetActive(player, true, "player");
  SetActive(mainCam, true, "mainCam");
  SetActive(joyStick, true, "joyStick");
  SetActive(HandHolderObject, true, "HandHolderObject");
  SetActive(StartText, false, "StartText");
  SetActive(GPButtons, true, "GPButtons");
  SetActive(EvilHome, true, "EvilHome");
  // GameManager fills Instance in its own start, so startGame must run after that.
  if (GameManager* manager = GameManager::Instance.get()) {
    manager->FogActivator();
  } else {
    engine::log_error("StartCutSceneManager: no GameManager.Instance in the scene, the mode is not applied");
  }
}
