#pragma once
#include "engine/core/Engine.h"

namespace scenes {

// Hands over play at the start of a scene run: shows the villains' home (the game manager has
// shown the chosen villain in it) and applies the mode through the game manager.
class PlayStart : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> evilHome;
  engine::Ref<engine::GameObject> dayPanel;  // [opt] left as it is

  void start() override;
};

}  // namespace scenes
