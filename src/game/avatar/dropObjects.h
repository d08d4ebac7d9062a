#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Button;
}

// The drop button: its click leaves the drop request on the interaction controller of
// `handHolder` (that object's own Detection, not the scene's Detection::Instance), which the
// controller's next frame serves.
class dropObjects : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> handHolder;  // carries the Detection
  engine::Ref<engine::Button> btn1;            // the drop button; its click is bound at start

  // The drop button's click: `dropObject` := true on handHolder's Detection.
  void TaskOnClick();

  void start() override;
  void on_destroy() override;

 private:
  int clickListener = 0;
  bool detectionMissingLogged = false;
  bool buttonMissingLogged = false;
};
