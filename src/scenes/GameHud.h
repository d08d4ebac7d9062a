#pragma once
// The game screen of "GamePlay": buttons, stick and look zone, prompts, crosshair, overlays,
// the fuel gauge and the pause and end panels, laid out for 16:9 at 1280 x 720 canvas units.
// It only builds; the scene builder binds the buttons to the game's handlers.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"
#include "scenes/GameHudHint.h"
#include "scenes/GameHudStatus.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
class TouchControls;
}  // namespace engine

namespace scenes {

struct GameHud {
  using O = engine::Ref<engine::GameObject>;
  O canvas;
  O gamePlayPanel;  // the in-game buttons
  O touchControls;  // root of the stick and touch zones (TouchControls)
  engine::Ref<engine::TouchControls> controls;
  O stick;
  O pickUp, drop, stairs, crouch, shot, hide, show, pause, injection;
  O itemNames;     // child i names carried item i
  O requiredItems; // need/use prompts in pairs, two per item-use target
  O keyNames;      // child i names the key of lock entry i
  O bloodFactor, bloodScreen;
  O fuelGauge;
  O dayPanel;      // child d (an Image) shows day d
  std::vector<engine::Ref<engine::Image>> days;
  O startText;     // shown with the opening cutscene
  O caughtPanel;   // the capture's announcement, over everything but the fade
  engine::Ref<engine::Text> caughtText;
  O blackScreen;   // the full-screen fade (an Image)
  engine::Ref<engine::Image> fuelFill;
  engine::Ref<engine::Slider> aimSensitivity;  // on the pause panel
  engine::SpritePtr standSprite, crouchSprite;
  O levelComplete, gameOver, pausePanel, rateUsPanel;
  // Buttons of the panels.
  engine::Ref<engine::Button> next, completeMenu, overMenu, overReplay, resume, pauseMenu, rate, rateLater;
  engine::Template crosshair;
  // The level-complete panel's picture, title and line (the escape's own), the game-over line.
  engine::Ref<engine::Image> completePicture;
  engine::Ref<engine::Text> completeTitle, completeLine, overLine;
  // The night, the item in hand, the aimed target and the touch/keyboard switch.
  engine::Ref<GameHudStatus> status;
  // The hint button (top right, beside the pause button) and the line it shows below the night.
  O hintButton;
  engine::Ref<GameHudHint> hint;
};

// Names of the carried items as the prompts show them, in item order.
const std::vector<const char*>& item_display_names();

GameHud build_hud(engine::World& w);

}  // namespace scenes
