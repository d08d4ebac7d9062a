#pragma once
#include <array>

#include "engine/core/Engine.h"

// The wait of one injection stun, on a scene object made for it: from its start (the frame after
// the hit was taken), after `seconds` of scaled game time it shows the villain of the chosen character (`Preferences::Itemselected`, 0..4; other
// indexes bring nobody back) and removes its own object. It ends early only with its object
// (a scene load).
class InjectionRespawn : public engine::Behaviour {
 public:
  std::array<engine::Ref<engine::GameObject>, 5> villains;  // by character index
  float seconds = 0.0f;

  void start() override;

 private:
  engine::Routine Wait(float seconds);
};
