/*
 * Swaps the player for a hiding camera and back. While a player-tagged object stays in the trigger
 * the hide button is shown; buttonDown only sets hideMe, and Enter makes the swap on a following
 * stay report. btn_Show clears hideMe and reverses the swap. The step counter lets a stay
 * recognise an exit from the same physics step.
 */
#include "game/avatar/HideMe.h"

#include "engine/physics/Collider.h"
#include "game/avatar/MissingReference.h"

using namespace engine;

namespace {
// A null reference is skipped, so callers can switch optional objects without testing them.
void set_active(const Ref<GameObject>& o, bool active) {
  if (GameObject* g = o.get()) g->set_active(active);
}
}  // namespace

void HideMe::fixed_update() { ++steps; }

void HideMe::on_trigger_stay(Collider& other) {
  Enter(other.game_object().tag());
  // The engine reports a step's exits before its stays; a collider that left in this step still
  // hides the button for the step.
  if (lastExitStep == steps) set_active(hideBtn, false);
}

void HideMe::on_trigger_exit(Collider&) {
  set_active(hideBtn, false);
  lastExitStep = steps;
}

void HideMe::Enter(std::string_view tag) {
  if (tag != "Player") return;
  set_active(hideBtn, true);
  if (!hideMe) return;
  // Both references are checked before either result is used, so a missing player does not keep
  // the camera from being checked.
  bool have_player = reference_present(static_cast<bool>(Player), playerMissingLogged, "HideMe", *this,
                                       "Player is not set", "the player cannot hide here");
  bool have_cam = reference_present(static_cast<bool>(hideCam), camMissingLogged, "HideMe", *this,
                                    "hideCam is not set", "the player cannot hide here");
  if (!have_player || !have_cam) return;
  set_active(Player, false);
  set_active(hideCam, true);
  set_active(hideBtn, false);
  set_active(showBtn, true);
  set_active(joyStick, false);
}

void HideMe::buttonDown() {
  log_info("Down");
  hideMe = true;
}

void HideMe::btn_Show() {
  // If hideMe stayed set, the player's next stay in the trigger would hide them again at once.
  hideMe = false;
  reference_present(static_cast<bool>(Player), playerMissingLogged, "HideMe", *this, "Player is not set",
                    "no player to bring back");
  set_active(Player, true);
  set_active(hideCam, false);
  set_active(showBtn, false);
  set_active(joyStick, true);
  log_info("Show");
}
