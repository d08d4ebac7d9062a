/*
 * A press of the button fills the line and sets a countdown, which update() runs down each frame
 * until it hides the box.
 */
#include "scenes/GameHudHint.h"

#include "engine/ui/Ui.h"
#include "game/interaction/Detection.h"
#include "game/interaction/NextStepHint.h"
#include "state/ControlSettings.h"
#include "state/Preferences.h"

namespace scenes {

using namespace engine;

void GameHudHint::start() {
  if (GameObject* b = button.get()) b->set_active(ControlSettings::hints_shown(Preferences::Instance().GameMode()));
  if (GameObject* b = box.get()) b->set_active(false);
}

void GameHudHint::ShowHint() {
  const Detection* d = Detection::Instance.get();
  if (!d) return;
  if (Text* t = line.get()) t->text = NextStepHint::Line(NextStepHint::StateOf(*d));
  // A press while a line still shows sets the time back to the full 6 seconds and adds nothing to
  // what is left.
  left_ = kShowSeconds;
  if (GameObject* b = box.get()) b->set_active(true);
}

void GameHudHint::update() {
  if (left_ <= 0.0f) return;
  left_ -= Time::dt();
  if (left_ > 0.0f) return;
  left_ = 0.0f;
  if (GameObject* b = box.get()) b->set_active(false);
}

}  // namespace scenes
