#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Image;
}

// The full-screen fade of the game scene (one per scene). It drives the fade factor of
// `whiteScreen`: 0 is transparent, 1 or more is fully opaque. The fades run in real time (a
// paused game still fades); only the hold of FadeInFadeOut waits in game time. Scenes and
// animations ask for a fade through the one-shot flags, served one per frame.
class BlackScreen : public engine::Behaviour {
 public:
  static constexpr float kFadeInTarget = 3.0f;    // factor; opaque a third of the way there
  static constexpr float kFadeInSeconds = 4.0f;   // real time
  static constexpr float kFadeOutSeconds = 2.0f;  // real time, to factor 0
  static constexpr float kHoldSeconds = 3.0f;     // game time from FadeInFadeOut's fade-in to its fade-out

  // The BlackScreen of the current scene; set when it starts.
  static engine::Ref<BlackScreen> Instance;

  // ---- Scene settings
  engine::Ref<engine::Image> whiteScreen;  // the full-screen image whose fade factor is driven
  // One-shot requests, checked every frame in this order; at most one is served per frame and
  // cleared, so two set together take two frames.
  bool DoFadeIn = false;
  bool DoFadeOut = false;
  bool DoFadeInFadeOut = false;

  // Fades the factor from where it is to kFadeInTarget over kFadeInSeconds.
  void FadeIn();
  // Fades the factor from where it is to 0 over kFadeOutSeconds.
  void FadeOut();
  // FadeIn, then FadeOut after kHoldSeconds of game time (from the factor reached by then). The
  // wait is a routine on this component: it ends if this object is switched off.
  void FadeInFadeOut();

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  engine::Routine FadeOutLater();
  // The fade image, or null after logging that it is missing.
  engine::Image* Screen() const;
};
