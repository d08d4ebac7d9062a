/*
 * Finds the light once at start and flips its enabled state on each press of the button.
 */
#include "game/avatar/flashLight.h"

#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "game/avatar/MissingReference.h"

using namespace engine;

void flashLight::start() {
  if (!fL) fL = get_component<Light>();
  reference_present(static_cast<bool>(fL), lightMissingLogged, "flashLight", *this, "no Light on the object",
                    "the F key switches nothing");
}

void flashLight::update() {
  if (!Input::get_button_down("Flashlight")) return;
  Light* light = fL.get();
  // Shares its flag with start, so a light missing since then is not reported again at each press.
  if (!reference_present(light != nullptr, lightMissingLogged, "flashLight", *this, "no Light on the object",
                         "the F key switches nothing"))
    return;
  light->set_enabled(!light->enabled());
}
