#pragma once
#include "engine/core/Engine.h"

namespace engine {
struct Collision;
}

// Makes a spark when its object's collider starts touching a body tagged "Player": a copy of
// `Spark` at this object's placement, removed 5 s later, and this object removed 3 s later.
// Once per object; other contacts do nothing. Collision contacts need a dynamic body on one side.
class collisionWithEnemyDetection : public engine::Behaviour {
 public:
  engine::Template Spark;  // [opt] the spark effect

  static constexpr float kSparkLife = 5.0f;   // scaled seconds
  static constexpr float kObjectLife = 3.0f;  // scaled seconds

  void on_collision_enter(engine::Collision& collision) override;

 private:
  bool sparked_ = false;
};
