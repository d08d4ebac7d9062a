#pragma once
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace scenes {

// A button in the world (a keypad, a switch): pressed by the input button "Interact" (E unless
// rebound) while the centre of the view aims at its collider, or by a click or tap on it, from at most `reach` away. Nothing
// else in the way may be hit first.
class WorldButton : public engine::Behaviour {
 public:
  float reach = 2.0f;
  std::vector<std::function<void()>> on_press;

  // Runs the listeners (also for scripts and tests).
  void press();
  void update() override;

 private:
  bool aimed_at(bool centre) const;  // the centre ray, else the mouse's
};

}  // namespace scenes
