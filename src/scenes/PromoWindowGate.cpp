#include "scenes/PromoWindowGate.h"

#include "engine/ui/Ui.h"

namespace scenes {

using namespace engine;

void PromoWindowGate::start() { Show(false); }

void PromoWindowGate::late_update() {
  const Image* p = picture.get();
  const bool has = p && p->enabled() && p->sprite != nullptr;
  if (has != showing_) Show(has);
}

void PromoWindowGate::Show(bool show) {
  showing_ = show;
  // The picture is faded rather than disabled: whether it is enabled is the handler's say.
  if (Image* p = picture.get()) p->set_fade_alpha(show ? 1.0f : 0.0f);
  for (Graphic* g : game_object().get_components_in_children<Graphic>(true))
    if (g != picture.get()) g->set_enabled(show);
  // Its buttons go with it, out of the keyboard's reach too.
  for (Button* b : game_object().get_components_in_children<Button>(true))
    if (&b->game_object() != &game_object()) b->game_object().set_active(show);
}

}  // namespace scenes
