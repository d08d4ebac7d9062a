/*
 * Orbits a point at a fixed rate: a 0.02 s frame turns 0.4 degrees.
 */
#include "game/avatar/showcasecam.h"

void showcasecam::update() {
  engine::GameObject* centre = rotationPoint.get();
  // An unset point is passed over without a log line.
  if (!centre) return;
  transform().rotate_around(centre->transform().position(), engine::kUp, kDegreesPerSecond * engine::Time::dt());
}
