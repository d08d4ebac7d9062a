#pragma once
// Sways and bobs a held thing in view: it lags a little behind the view's turns and bobs with
// the steps while its carrier walks. Moves only its own object's local placement, around the
// placement it had at start.
#include "engine/core/Engine.h"

namespace figures {

class HeldSway : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> carrier;  // [opt] whose walking speed makes the bob (else the parent)
  float bob_height = 0.012f;   // m at walking speed
  float bob_width = 0.008f;    // m
  float step_rate = 1.8f;      // bob cycles per second at walking speed
  float walk_speed = 2.6f;     // m/s that counts as full bob
  float lag = 0.04f;           // m the hand trails per unit of turn rate (rad/s)
  float idle_breath = 0.003f;  // m of slow drift when still

  void start() override;
  void late_update() override;

 private:
  engine::Vec3 base_{0.0f};
  engine::Vec3 last_pos_{0.0f};
  engine::Vec3 last_fwd_{0.0f, 0.0f, 1.0f};
  engine::Vec3 offset_{0.0f};
  float phase_ = 0.0f, time_ = 0.0f, amount_ = 0.0f;
  bool primed_ = false;
};

}  // namespace figures
