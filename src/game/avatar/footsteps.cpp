/*
 * Checks both references every frame, then speed, silence and the countdown, before it plays a
 * step and restarts the countdown.
 */
#include "game/avatar/footsteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "game/avatar/MissingReference.h"

using namespace engine;

void footsteps::start() { controller = get_component<CharacterController>(); }

void footsteps::update() {
  CharacterController* cc = controller.get();
  AudioSource* source = a.get();
  bool ok = reference_present(cc != nullptr, controllerMissingLogged, "footsteps", *this,
                              "no CharacterController on the object", "no footstep is played");
  // The call stands before `&& ok` so that short-circuiting cannot skip it: a missing source is
  // logged even when the controller is missing too.
  ok = reference_present(source != nullptr, sourceMissingLogged, "footsteps", *this, "the sound source a is not set",
                         "no footstep is played") && ok;
  if (ok && glm::length(cc->velocity()) > 0.2f && !source->is_playing() && footstepTime <= 0.0f) {
    source->play();
    footstepTime = 1.0f;
  }
  // Runs while standing still too, so after a long enough rest the first step sounds at once.
  footstepTime -= world().fixed_dt();
}
