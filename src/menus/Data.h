#pragma once
#include "engine/core/Engine.h"

// The way a finished rewarded video reaches the character screen. `value` remembers which
// character's video was asked for last; RewardedAdWatched opens that character on the live
// character panel. The component keeps its object across scene loads (the menu builder makes
// one only when none survives).
class Data : public engine::Behaviour {
 public:
  // The character number (1..4) whose video was requested last; 0 until a request.
  static int value;

  // When `value` is 1..4 and a character panel is live: UnlockPlayerByVideo(value) on it.
  // Otherwise nothing.
  static void RewardedAdWatched();

  void start() override;
};
