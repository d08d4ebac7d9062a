#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class CharacterController;
class Image;
}  // namespace engine

// The crouch button. Each click toggles the player's character controller between crouched
// (height 0.7) and standing (1.5), and swaps the button's picture; standUp() stands the player up
// at the full height 2.76. The three heights differ on purpose: a toggle never gives the scene's
// own height back. A height change keeps the capsule's centre, so the controller's next move
// lifts a capsule that grew into the floor back onto it.
class playerCrawl : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;  // carries the CharacterController whose height changes
  bool PlayerHukarSig = false;             // true while crouched
  engine::SpritePtr standTexture;          // the button's picture while standing
  engine::SpritePtr crouchTexture;         // ... and while crouched
  engine::Ref<engine::Image> button;       // [opt] the button's picture
  engine::Ref<engine::Button> btn1;        // the crouch button; its click is bound at start

  static constexpr float kCrouchHeight = 0.7f;
  static constexpr float kStandHeight = 1.5f;
  static constexpr float kStandUpHeight = 2.76f;

  // The crouch button's click: crouch when standing, stand (1.5) when crouched.
  void TaskOnClick();
  // Stands the player up (2.76), for scene bindings.
  void standUp();

  void start() override;
  void on_destroy() override;

 private:
  engine::CharacterController* Controller();
  void SetPicture(const engine::SpritePtr& sprite);
  int clickListener = 0;
  bool controllerMissingLogged = false;
  bool buttonMissingLogged = false;
};
