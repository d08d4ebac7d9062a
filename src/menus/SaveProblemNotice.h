#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

// Tells the player when progress cannot be saved: shows `Strip` with the settings store's line
// (such as "Progress cannot be saved: the disk is full") while saving is off, and hides it as
// soon as a flush gets through again. Checked every frame; sits on an object that stays active
// (the strip itself is shown and hidden). The strip takes no pointer, so it never blocks input.
class SaveProblemNotice : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Strip;
  engine::Ref<engine::Text> Message;

  void start() override { refresh(); }
  void update() override { refresh(); }

 private:
  void refresh();
};
