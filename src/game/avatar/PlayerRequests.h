#pragma once
#include "engine/core/Engine.h"

// What the avatar's buttons and the boat's fuel gauge hand to the player's interaction controller
// (Detection implements it): the pick-up, drop and stairs requests that the controller's next
// frame serves, and the news that the boat is fuelled. The avatar library sits below the
// interaction library, so these components reach the controller only through this class; they
// find it on their `handHolder` object or hold it in a scene setting.
class PlayerRequests : public engine::Behaviour {
 public:
  virtual void RequestPickUp() = 0;    // the pick-up button was pressed
  virtual void RequestDrop() = 0;      // the drop button was pressed
  virtual void RequestUpstairs() = 0;  // the stairs button was pressed
  virtual void BoatOilFilled() = 0;    // the fuel gauge is full: the boat has its fuel
};
