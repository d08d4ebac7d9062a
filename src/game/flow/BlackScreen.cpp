/*
 * Fades a full-screen image through its alpha factor. update() turns the one-shot flags into calls
 * of the fade methods, FadeInFadeOut() chains both fades through a coroutine, and Instance gives
 * access to the component from its start to its destruction.
 */
#include "game/flow/BlackScreen.h"

#include "engine/ui/Image.h"

engine::Ref<BlackScreen> BlackScreen::Instance;

HE_STATICS_RESET({ BlackScreen::Instance = {}; });

engine::Image* BlackScreen::Screen() const {
  engine::Image* image = whiteScreen.get();
  if (!image) engine::log_error("BlackScreen: whiteScreen is not set");
  return image;
}

void BlackScreen::awake() {
  if (engine::Image* image = Screen()) image->set_fade_alpha(0.0f);
}

void BlackScreen::start() {
  Instance = *this;
  // Uses get() rather than Screen() because awake() has already logged a missing image.
  if (engine::Image* image = whiteScreen.get()) image->set_fade_alpha(0.0f);
}

void BlackScreen::on_destroy() {
  // Only the registered component clears Instance, so an old one leaving does not unregister its
  // successor.
  if (Instance.get() == this) Instance = {};
}

void BlackScreen::update() {
  if (DoFadeIn) {
    DoFadeIn = false;
    FadeIn();
  } else if (DoFadeOut) {
    DoFadeOut = false;
    FadeOut();
  } else if (DoFadeInFadeOut) {
    DoFadeInFadeOut = false;
    FadeInFadeOut();
  }
}

void BlackScreen::FadeIn() {
  if (engine::Image* image = Screen()) image->cross_fade_alpha(kFadeInTarget, kFadeInSeconds, true);
}

void BlackScreen::FadeOut() {
  if (engine::Image* image = Screen()) image->cross_fade_alpha(0.0f, kFadeOutSeconds, true);
}

void BlackScreen::FadeInFadeOut() {
  FadeIn();
  start_routine(FadeOutLater());
}

engine::Routine BlackScreen::FadeOutLater() {
  // At normal time scale this 3 s hold ends before the 4 s fade-in does, so the fade-out takes
  // over a fade still running.
  co_await engine::wait_seconds(kHoldSeconds);
  FadeOut();
}
