#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Key.h"

namespace engine {
class Button;
}

namespace scenes {

// Keyboard shortcuts of the game screen: each key clicks its on-screen button, so the keyboard
// goes through exactly what a touch would (a hidden or inactive button does nothing). The first
// button of a key's list that takes the click wins.
class HudShortcuts : public engine::Behaviour {
 public:
  struct Binding {
    engine::Key key;
    std::vector<engine::Ref<engine::Button>> buttons;
  };
  std::vector<Binding> bindings;
  bool back_key_too = false;  // the device back key acts like the first binding's key

  void update() override;
};

}  // namespace scenes
