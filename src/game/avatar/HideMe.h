#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {
class Collider;
}

// A hiding place: a trigger volume on this object with a camera of its own. While the player
// (tag "Player") stands in it the hide button is offered; after the hide button, the next physics
// step with the player still inside switches the player object off and the hiding camera on, so
// no villain sense can find him, until the show button brings him back.
//
// Any collider leaving the volume hides the hide button; the player's next stay shows it again.
// Within one physics step a leaving collider counts after the stays, so the button is hidden for
// that step even while the player stays inside.
class HideMe : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Player;    // the player object, off while hidden
  engine::Ref<engine::GameObject> hideCam;   // the hiding place's camera
  engine::Ref<engine::GameObject> hideBtn;   // [opt] the hide button
  engine::Ref<engine::GameObject> showBtn;   // [opt] the show button
  engine::Ref<engine::GameObject> joyStick;  // [opt] the movement stick, off while hidden

  // The per-step check of a collider staying in the volume, by its tag.
  void Enter(std::string_view tag);
  // The hide button: logs "Down" and asks to hide at the next step.
  void buttonDown();
  // The show button: ends the hiding, logs "Show".
  void btn_Show();

  bool hideRequested() const { return hideMe; }

  void fixed_update() override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  bool hideMe = false;
  uint64_t steps = 0;                  // physics steps seen
  uint64_t lastExitStep = UINT64_MAX;  // the step of the last leaving collider
  bool playerMissingLogged = false;
  bool camMissingLogged = false;
};
