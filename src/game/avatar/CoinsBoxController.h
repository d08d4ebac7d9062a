#pragma once
#include <vector>

#include "engine/core/Engine.h"

// Puts the coin box at one of its candidate places when the scene starts. The place is drawn
// uniformly from all but the last of the list (with one place, that place).
class CoinsBoxController : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> box;                  // the coin box
  std::vector<engine::Ref<engine::GameObject>> points;  // candidate places
  int RandomLocation = 0;                               // the place chosen

  void start() override;
};
