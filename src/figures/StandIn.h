#pragma once
// Shows what happened to a thing that the game switches off: `shown` stays hidden until
// `watched` is switched off itself (its own flag, while its parent stays active) or destroyed
// after it was seen; then `shown` appears in its place and stays. Put it on an object that stays active; `shown` may carry an Animation that
// plays when it appears (an opened chest's lid, coins springing out).
#include "engine/core/Engine.h"

namespace figures {

class StandIn : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> watched;
  engine::Ref<engine::GameObject> shown;

  bool appeared() const { return appeared_; }
  void late_update() override;

 private:
  bool seen_active_ = false;
  bool appeared_ = false;
};

}  // namespace figures
