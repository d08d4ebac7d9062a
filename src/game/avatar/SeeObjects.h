#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Button;
}
class PlayerRequests;

// The pick-up and stairs buttons: their clicks leave the pick-up and stairs requests on the
// interaction controller of `handHolder` (that object's own Detection, not the scene's
// Detection::Instance).
class SeeObjects : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> handHolder;   // carries the Detection
  engine::Ref<engine::Button> PickUpButton;     // bound at start
  engine::Ref<engine::Button> UpStairButton;    // bound at start

  // The pick-up button's click: `pickUp` := true on handHolder's Detection.
  void TaskOnPickButtonClick();
  // The stairs button's click: `upstairs` := true on handHolder's Detection.
  void TaskOnUpStairsButtons();

  void start() override;
  void on_destroy() override;

 private:
  PlayerRequests* HolderDetection(const char* request);
  int pickListener = 0;
  int stairsListener = 0;
  bool detectionMissingLogged = false;
  bool pickMissingLogged = false;
  bool stairsMissingLogged = false;
};
