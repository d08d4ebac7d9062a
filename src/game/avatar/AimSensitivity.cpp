/*
 * Copies the slider's value into the aim sensitivity of the current first-person character, each
 * frame from update and at once from the change handler. Both go through Apply, which reads the
 * slider afresh and leaves the character untouched when the slider, the character or a finite
 * value is missing.
 */
#include "game/avatar/AimSensitivity.h"

#include <charconv>
#include <cmath>

#include "engine/kits/FirstPersonCharacter.h"
#include "engine/ui/Slider.h"
#include "game/avatar/MissingReference.h"

using namespace engine;

std::string AimSensitivity::ShortText(float value) {
  // to_chars would spell these values "nan" and "inf", so they are answered before it is reached.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  // to_chars writes no terminating zero, so the string is built from the range that stops at end.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

void AimSensitivity::MainVolumeControl(float vol) {
  log_info("vol is: " + ShortText(vol));
  Apply();
}

void AimSensitivity::update() { Apply(); }

void AimSensitivity::Apply() {
  Slider* slider = slideAimSense.get();
  if (!reference_present(slider != nullptr, sliderMissingLogged, "AimSensitivity", *this, "slideAimSense is not set",
                         "the aim sensitivity is left as it is"))
    return;
  FirstPersonCharacter* kit = FirstPersonCharacter::current();
  // A character that is only switched off (the player hiding, or caught) is no fault; a scene
  // without any is.
  if (!kit && world().find_object_of_type<FirstPersonCharacter>(true)) return;
  if (!reference_present(kit != nullptr, kitMissingLogged, "AimSensitivity", *this,
                         "the scene has no first-person character", "the aim sensitivity is left as it is"))
    return;
  float value = slider->value();
  if (!std::isfinite(value)) return;  // a bad value never reaches the look
  kit->aim_sensitivity = value;
}
