#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace scenes {

// Keeps the main menu's how-to-play text in line with the key bindings: each time its panel is
// shown, the text is made again from the binding table, so a key rebound on the controls page
// is named at once (no restart).
class HowToPlayText : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> text;  // the panel's body text

  void on_enable() override;
};

}  // namespace scenes
