#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/BindingTable.h"
#include "engine/input/Key.h"

namespace engine {
class Button;
}

namespace scenes {

// Keyboard shortcuts of the game screen: each key clicks its on-screen button, so the keyboard
// goes through exactly what a touch would (a hidden or inactive button does nothing). The first
// button of a key's list that takes the click wins.
// A binding with an action id goes by `table` instead of its key: any of the action's keys,
// mouse or pad buttons that went down clicks. An emulated key is held while another binding of
// its action is (for components that read a key themselves: pad A holds E for interact).
class HudShortcuts : public engine::Behaviour {
 public:
  struct Binding {
    engine::Key key;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::string action;  // [opt] an action of `table`; when set, `key` is not read
    int trigger = -1;    // [opt] a GamepadAxis (a trigger) that clicks too when pulled past half
  };
  struct Emulated {
    std::string action;
    engine::Key key;
  };
  std::vector<Binding> bindings;
  std::vector<Emulated> emulated;
  engine::BindingTable table;
  bool back_key_too = false;  // the device back key acts like the first binding's key

  void update() override;
  void on_disable() override;

 private:
  std::vector<bool> emulating_;
  std::vector<bool> pulled_;  // per binding: its trigger was past half last frame  // per entry of `emulated`: its virtual key is held by us
};

}  // namespace scenes
