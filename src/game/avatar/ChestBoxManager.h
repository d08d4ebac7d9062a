#pragma once
#include "engine/anim/StateMachineBehaviour.h"

// On the chest's opening state of its animation state machine: leaving that state pays the
// player 500 coins into the saved total.
class ChestBoxManager : public engine::StateMachineBehaviour {
 public:
  void on_state_exit(engine::Animator& animator) override;
};
