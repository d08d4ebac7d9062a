#pragma once

// How a capture reaches the days controller. The flow library sits below the villain and the
// interaction libraries, so the days controller cannot name the villain's senses or the player's
// interaction controller: the capture flag lives here, and the final capture's hook is a function
// that the interaction library registers.
struct PlayerCapture {
  // The capture flag: raised by a villain's capture step (OrvellaDetection::playerDead is this
  // flag), read and cleared by the days controller every frame. It outlives scene loads.
  static bool playerDead;

  // The final capture's hook: runs the game-over cutscene of the scene's player
  // (Detection::Instance's GameOverCutSceneFun) and returns whether there was one. Empty until
  // the interaction library is linked in; set once at static initialisation.
  static bool (*GameOverCutScene)();
};
