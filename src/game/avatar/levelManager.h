#pragma once
#include <vector>

#include "engine/core/Engine.h"

// Scene data of the levels, with no behaviour of its own: the level roots, the player objects
// and the spawning points.
class levelManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> Levels;
  std::vector<engine::Ref<engine::GameObject>> Players;
  std::vector<engine::Ref<engine::GameObject>> spawningPoints;
};
