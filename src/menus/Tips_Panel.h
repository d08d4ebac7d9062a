#pragma once
#include "engine/core/Engine.h"

// The tips panel before a play: its next button leads to the loading panel.
class Tips_Panel : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Loading_Panel;

  // Hides the tips panel (this object) and shows the loading panel.
  void Btn_Tips_Next();
};
