#pragma once
#include "engine/core/Engine.h"

// Keeps the player's eye out of the furniture. Put it on the camera, a child of the body; it
// keeps the camera's local position from start (its rest) unless a sphere of `clearance` there
// would touch a solid collider that is not the body's own. Then the eye goes down, along the body,
// to the highest clear point between the rest and the body's centre (a crouched body passes
// under a shelf its eye would meet), and back up at `riseSpeed` once there is room again. It
// changes only where the camera sits: the body's collider, its speed and its look stay as
// they are.
class ViewClearance : public engine::Behaviour {
 public:
  // m kept between the eye and anything solid: more than the near plane reaches (0.05 m ahead,
  // 0.08 m to its corners at the game's field of view). [> 0]
  float clearance = 0.1f;
  float riseSpeed = 1.5f;  // m/s the eye climbs back to its rest when there is room
  float step = 0.02f;      // m between the points tried below a blocked rest [> 0]

  void start() override;
  void late_update() override;

  // The highest clear point of the last frame, as a share of the way from the rest (0) down to
  // the body's centre (1).
  float lowered() const { return lowered_; }

 private:
  bool Clear(engine::Vec3 world_point) const;
  engine::Vec3 rest{0.0f};
  float lowered_ = 0.0f;
  bool started = false;
};
