#pragma once
// The game screen's hint button and the line it shows: one next useful step towards a way out
// (NextStepHint), for kShowSeconds of game time after a press (a pause holds the time). The
// button shows only where hints are on: on by default, off by default in challenge mode, and as
// the player set them in the comfort options (ControlSettings::hints_shown).
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Text;
}  // namespace engine

namespace scenes {

class GameHudHint : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 6.0f;  // game time the line stays after a press

  engine::Ref<engine::GameObject> button;  // the hint button, shown at start when hints are on
  engine::Ref<engine::GameObject> box;     // holds the line; hidden while no hint shows
  engine::Ref<engine::Text> line;

  // The button's handler: the step for the play as it stands now, shown afresh for kShowSeconds.
  // Without a player's interaction in the scene nothing shows.
  void ShowHint();
  bool shown() const { return left_ > 0.0f; }

  void start() override;
  void update() override;

 private:
  float left_ = 0.0f;  // seconds of game time the line still shows
};

}  // namespace scenes
