/*
 * Switches a character controller between fixed heights from a button. A click reaches
 * TaskOnClick(), which fetches the controller, sets its height, swaps the picture and flips
 * PlayerHukarSig; standUp() ends in the standing state from either stance. The flag, not the
 * controller's real height, decides what the next click does.
 */
#include "game/avatar/playerCrawl.h"

#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/avatar/MissingReference.h"

using namespace engine;

void playerCrawl::start() {
  Button* b = btn1.get();
  if (!reference_present(b != nullptr, buttonMissingLogged, "playerCrawl", *this, "btn1 is not set",
                         "the crouch button does nothing"))
    return;
  clickListener = b->on_click.add_listener([self = Ref<playerCrawl>(this)] {
    if (playerCrawl* c = self.get()) c->TaskOnClick();
  });
}

void playerCrawl::on_destroy() {
  if (Button* b = btn1.get(); b && clickListener != 0) b->on_click.remove_listener(clickListener);
  clickListener = 0;
}

// Fetched on each call, so a replaced `player` takes effect at the next click.
CharacterController* playerCrawl::Controller() {
  GameObject* p = player.get();
  CharacterController* cc = p ? p->get_component<CharacterController>() : nullptr;
  reference_present(cc != nullptr, controllerMissingLogged, "playerCrawl", *this,
                    p ? "the player has no CharacterController" : "player is not set", "the stance is not changed");
  return cc;
}

void playerCrawl::SetPicture(const SpritePtr& sprite) {
  if (Image* img = button.get()) img->sprite = sprite;
}

void playerCrawl::TaskOnClick() {
  CharacterController* cc = Controller();
  // Without a controller neither the picture nor the flag changes, so they stay in step with the
  // height.
  if (!cc) return;
  if (PlayerHukarSig) {
    cc->set_height(kStandHeight);
    SetPicture(standTexture);
    PlayerHukarSig = false;
  } else {
    cc->set_height(kCrouchHeight);
    SetPicture(crouchTexture);
    PlayerHukarSig = true;
  }
}

void playerCrawl::standUp() {
  CharacterController* cc = Controller();
  if (!cc) return;
  // Clearing the flag below makes the next click crouch: 2.76 goes to 0.7, and the click after
  // that gives 1.5.
  cc->set_height(kStandUpHeight);
  SetPicture(standTexture);
  PlayerHukarSig = false;
}
