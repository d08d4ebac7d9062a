#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

// The closing step of the final capture's cutscene: the cutscene's animation calls
// KantaDoorClose when the doors are to close, which closes them, plays the death cry and ends
// the game 2.5 s later.
class CutSceneGameOver : public engine::Behaviour {
 public:
  static constexpr float kGameOverWait = 2.5f;

  engine::Ref<engine::GameObject> KantaDoorLeft;   // door with a disabled animator
  engine::Ref<engine::GameObject> KantaDoorRight;  // door with a disabled animator
  engine::Ref<engine::AudioSource> speaker;
  engine::ClipRef HumanDeathSound;
  engine::Ref<engine::GameObject> BlackOutScreen;  // driven by the cutscene itself

  void KantaDoorClose();
};
