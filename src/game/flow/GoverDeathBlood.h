#pragma once
#include "engine/core/Engine.h"

// A blood flash of a cutscene: the cutscene's animation calls CallDeathBlood, which shows
// `DeathBlood` and hides it again 3 s later.
class GoverDeathBlood : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 3.0f;  // game time

  engine::Ref<engine::GameObject> DeathBlood;  // the blood overlay

  // Shows DeathBlood now and hides it after kShowSeconds, as a delayed call (it runs even if
  // this object is switched off meanwhile).
  void CallDeathBlood();
};
