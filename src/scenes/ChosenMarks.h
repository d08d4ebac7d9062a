#pragma once
// Marks what is chosen on a menu screen, from the saved values rather than from the last click:
// each mark shows while its test holds, and each refresh brings a list or a text in line. Runs
// after the screen's own handlers every frame, so a screen never shows a choice that is not the
// one the game will play with.
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace scenes {

class ChosenMarks : public engine::Behaviour {
 public:
  struct Mark {
    engine::Ref<engine::GameObject> mark;
    std::function<bool()> chosen;
  };
  std::vector<Mark> marks;
  std::vector<std::function<void()>> refreshes;

  void late_update() override;
};

}  // namespace scenes
