#pragma once

namespace engine {

class Animator;

// Logic attached to one Animator state (not a component). Owned by the state; lives as long as
// its Animator. Hooks run inside the animation phase of the frame:
// on_state_enter when the state is entered (also at the entry state on each enable),
// on_state_update each frame the state plays, on_state_exit when a transition or play() leaves
// it. Disabling the Animator does not call on_state_exit.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void on_state_enter(Animator& animator) {}
  virtual void on_state_update(Animator& animator) {}
  virtual void on_state_exit(Animator& animator) {}
};

}  // namespace engine
