#pragma once
// The player's right hand in view, closed round whatever is carried: shown while any other child
// of its object (the carried items' views) is shown, hidden with nothing carried, so that an
// empty view, looking down too, has nothing of the body in it. Put it on the object that holds
// the views in hand; it builds the hand as a child there, so the hand sways with the views.
#include "engine/core/Engine.h"
#include "figures/FigureDesc.h"

namespace figures {

// A right hand with its sleeve, from the figure's origin, the point it grips (its curled fingers
// round a grip along Y there); the forearm runs back, down and out to the right, to where the
// view's lower right edge cuts it off. Units as every figure: metres, +Z ahead, +X right.
const Figure& held_hand_figure();

class HeldHands : public engine::Behaviour {
 public:
  // The hand's figure under its object (made at awake); empty before.
  engine::Ref<engine::GameObject> hand;

  void awake() override;
  void late_update() override;

 private:
  bool AnythingHeld() const;
};

}  // namespace figures
