#pragma once
#include "engine/core/Engine.h"

// Keeps a held object at a fixed world-space offset from the object it follows (the offset is
// measured when it starts and never turns with the followed object) and turns it smoothly after
// the followed object, `speed` × frame time of the remaining way per frame, so that what the
// player carries trails the view a little.
class handObjectMoves : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> goFollow;  // the object followed, usually the camera
  float speed = 3.0f;                        // per second; speed × frame time of 1 or more turns at once

  void start() override;
  void update() override;

 private:
  engine::Vec3 vectOffset{0.0f};  // own position − goFollow's, in world axes, taken at start
  bool haveOffset = false;
  bool followMissingLogged = false;
  bool Follow();
};
