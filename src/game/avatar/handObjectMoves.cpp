/*
 * Places the object at the followed position plus a stored offset and eases its rotation. start()
 * and update() share Follow(), which measures the offset once and tells whether there is something
 * to follow.
 */
#include "game/avatar/handObjectMoves.h"

#include "game/avatar/MissingReference.h"

using namespace engine;

bool handObjectMoves::Follow() {
  GameObject* follow = goFollow.get();
  if (!reference_present(follow != nullptr, followMissingLogged, "handObjectMoves", *this, "goFollow is not set",
                         "the object stays where it is"))
    return false;
  // A followed object set only after the start gives its offset when it is first seen.
  if (!haveOffset) {
    // A goFollow replaced later keeps this first offset.
    vectOffset = transform().position() - follow->transform().position();
    haveOffset = true;
  }
  return true;
}

void handObjectMoves::start() { Follow(); }

void handObjectMoves::update() {
  if (!Follow()) return;
  const Transform& f = goFollow->transform();
  transform().set_position(f.position() + vectOffset);
  // At speed 3 and a 0.02 s frame the factor is 0.06; the clamp keeps a long frame from
  // overshooting.
  transform().set_rotation(glm::slerp(transform().rotation(), f.rotation(), clamp01(speed * world().dt())));
}
