#pragma once
// On a placement's loading panel: when the panel is shown it removes itself 0.3 s later, in
// real time (placements run on screens paused at time scale 0).
#include "engine/core/Component.h"

class DestroyAdsLoadPannel : public engine::Behaviour {
 public:
  static constexpr float kSeconds = 0.3f;
  void on_enable() override;

 private:
  engine::Routine RemoveLater();
};
