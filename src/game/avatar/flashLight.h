#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Light;
}

// A keyboard switch for a light, for play on a desktop: the key F turns the light of this object
// on when it is off and off when it is on.
class flashLight : public engine::Behaviour {
 public:
  engine::Ref<engine::Light> fL;  // the light of this object, taken at start

  void start() override;
  void update() override;

 private:
  bool lightMissingLogged = false;
};
