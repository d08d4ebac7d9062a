/*
 * Binds two buttons at start and turns each click into a request on the PlayerRequests found
 * through handHolder. Both clicks go through HolderDetection, which returns null when there is no
 * receiver, and the click is then dropped. The listener ids kept from start let on_destroy unbind
 * the same callbacks.
 */
#include "game/avatar/SeeObjects.h"

#include <string>

#include "engine/ui/Button.h"
#include "game/avatar/MissingReference.h"
#include "game/avatar/PlayerRequests.h"

using namespace engine;

void SeeObjects::start() {
  // The callbacks hold this handle and not a bare pointer, so a click that comes after the
  // component is gone finds null and does nothing.
  Ref<SeeObjects> self(this);
  if (reference_present(static_cast<bool>(PickUpButton), pickMissingLogged, "SeeObjects", *this,
                        "PickUpButton is not set", "the pick-up button does nothing"))
    pickListener = PickUpButton->on_click.add_listener([self] {
      if (SeeObjects* s = self.get()) s->TaskOnPickButtonClick();
    });
  if (reference_present(static_cast<bool>(UpStairButton), stairsMissingLogged, "SeeObjects", *this,
                        "UpStairButton is not set", "the stairs button does nothing"))
    stairsListener = UpStairButton->on_click.add_listener([self] {
      if (SeeObjects* s = self.get()) s->TaskOnUpStairsButtons();
    });
}

void SeeObjects::on_destroy() {
  if (Button* b = PickUpButton.get(); b && pickListener != 0) b->on_click.remove_listener(pickListener);
  if (Button* b = UpStairButton.get(); b && stairsListener != 0) b->on_click.remove_listener(stairsListener);
  pickListener = stairsListener = 0;
}

PlayerRequests* SeeObjects::HolderDetection(const char* request) {
  GameObject* holder = handHolder.get();
  PlayerRequests* d = holder ? holder->get_component<PlayerRequests>() : nullptr;
  // Both requests share one flag: after a failed pick-up click, a failed stairs click logs nothing
  // until a lookup has succeeded.
  reference_present(d != nullptr, detectionMissingLogged, "SeeObjects", *this,
                    holder ? "handHolder has no Detection" : "handHolder is not set",
                    std::string("the ") + request + " request is not passed on");
  return d;
}

void SeeObjects::TaskOnPickButtonClick() {
  if (PlayerRequests* d = HolderDetection("pick-up")) d->RequestPickUp();
}

void SeeObjects::TaskOnUpStairsButtons() {
  if (PlayerRequests* d = HolderDetection("stairs")) d->RequestUpstairs();
}
