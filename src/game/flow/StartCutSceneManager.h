#pragma once
#include "engine/core/Engine.h"

// The end of the opening cutscene of the first day: its animation calls startGame, which hands
// the game over to the player and applies the mode.
class StartCutSceneManager : public engine::Behaviour {
 public:
  // ---- Scene settings
  engine::Ref<engine::GameObject> animCam;           // the cutscene's camera, off at the end
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> mainCam;           // the player's camera
  engine::Ref<engine::GameObject> joyStick;          // the movement stick
  engine::Ref<engine::GameObject> HandHolderObject;  // the player's hand (items in hand)
  engine::Ref<engine::GameObject> StartText;         // the cutscene's text, off at the end
  engine::Ref<engine::GameObject> GPButtons;         // the in-game buttons
  engine::Ref<engine::GameObject> EvilHome;          // the house content of play

  // Cutscene camera and text off; player, camera, stick, hand, buttons and house on; then
  // GameManager::FogActivator() applies the current mode.
  void startGame();
};
