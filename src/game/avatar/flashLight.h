#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Light;
}

// A switch for a light, for play on a desktop: the input button "Flashlight" (F unless rebound)
// turns the light on when it is off and off when it is on. Without a light the button does
// nothing (one error line).
class flashLight : public engine::Behaviour {
 public:
  engine::Ref<engine::Light> fL;  // the light; taken from this object at start unless set

  void start() override;
  void update() override;

 private:
  bool lightMissingLogged = false;
};
