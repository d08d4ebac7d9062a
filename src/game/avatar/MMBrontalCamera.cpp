/*
 * Looks the model up anew each frame, so a reference that is set late or lost is tolerated, and
 * orbits it: speed 30 over 0.02 s turns 0.6 degrees.
 */
#include "game/avatar/MMBrontalCamera.h"

#include "game/avatar/MissingReference.h"

using namespace engine;

void MMBrontalCamera::update() {
  GameObject* target = PlayerOBJ.get();
  if (!reference_present(target != nullptr, targetMissingLogged, "MMBrontalCamera", *this, "PlayerOBJ is not set",
                         "the camera does not circle"))
    return;
  float degrees = speed * world().dt();
  if (degrees != 0.0f) transform().rotate_around(target->transform().position(), kUp, degrees);
}
