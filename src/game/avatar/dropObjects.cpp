/*
 * Turns a click on btn1 into a drop request. The receiver is looked up anew on each click, so
 * handHolder may be set or changed after start, while btn1 must be there when start binds it.
 */
#include "game/avatar/dropObjects.h"

#include "engine/ui/Button.h"
#include "game/avatar/MissingReference.h"
#include "game/avatar/PlayerRequests.h"

using namespace engine;

void dropObjects::start() {
  Button* b = btn1.get();
  if (!reference_present(b != nullptr, buttonMissingLogged, "dropObjects", *this, "btn1 is not set",
                         "the drop button does nothing"))
    return;
  clickListener = b->on_click.add_listener([self = Ref<dropObjects>(this)] {
    if (dropObjects* d = self.get()) d->TaskOnClick();
  });
}

void dropObjects::on_destroy() {
  // An id of 0 means that start bound nothing, and a button already gone has no listener left to
  // remove.
  if (Button* b = btn1.get(); b && clickListener != 0) b->on_click.remove_listener(clickListener);
  clickListener = 0;
}

void dropObjects::TaskOnClick() {
  GameObject* holder = handHolder.get();
  PlayerRequests* d = holder ? holder->get_component<PlayerRequests>() : nullptr;
  if (!reference_present(d != nullptr, detectionMissingLogged, "dropObjects", *this,
                         holder ? "handHolder has no Detection" : "handHolder is not set",
                         "the drop request is not passed on"))
    return;
  d->RequestDrop();
}
