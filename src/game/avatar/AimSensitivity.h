#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Slider;
}

// Feeds the look-sensitivity slider to the touch kit's first-person character: every frame the
// kit's current character gets the slider's value as its aim sensitivity (from the next frame's
// look on, when the kit turns before this component in a frame). While the character is switched
// off (the player hiding) nothing is written.
class AimSensitivity : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> slideAimSense;  // the sensitivity slider; its range is the scene's

  // The slider's change handler: logs "vol is: " + `vol` (shortest text, "0.5", "1") and copies
  // the slider's value to the kit at once. `vol` itself is only logged.
  void MainVolumeControl(float vol);

  void update() override;

  // `value` as the log writes it: the shortest text that reads back the same float.
  static std::string ShortText(float value);

 private:
  void Apply();
  bool sliderMissingLogged = false;
  bool kitMissingLogged = false;
};
