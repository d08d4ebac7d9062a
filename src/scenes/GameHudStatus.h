#pragma once
// What the game screen tells the player every frame: the night and what a capture costs, the
// item in hand, the name and key of whatever is aimed at within reach, and which controls show:
// the touch stick, the interact circle and the button faces while the last input was a touch,
// key hints otherwise.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "scenes/GameHudKeys.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

class Detection;

namespace scenes {

class GameHudStatus : public engine::Behaviour {
 public:
  // Touch controls from the start and for good, whatever the input (set before the scene loads;
  // a `--touch` run or a touch device).
  static bool start_in_touch_mode;

  struct ActionButton {
    engine::Ref<engine::GameObject> button;
    HudAction action;
    const char* label;  // "Pick up"
  };

  engine::Ref<engine::Text> night;    // "Night 2 of 5"
  engine::Ref<engine::Text> cost;     // "A capture costs a night"
  engine::Ref<engine::GameObject> held;  // the held-item box (icon and name)
  engine::Ref<engine::Image> heldIcon;
  engine::Ref<engine::Text> heldName;
  engine::Ref<engine::Text> aimed;    // under the crosshair
  engine::Ref<engine::GameObject> hideButton, showButton;
  engine::Ref<engine::Canvas> touchCanvas;  // the stick and the interact circle
  engine::Ref<engine::GameObject> helpLine;
  std::vector<ActionButton> buttons;
  // The level-complete panel, set to the escape's own picture, title and line when it shows.
  engine::Ref<engine::GameObject> completePanel;
  engine::Ref<engine::Image> completePicture;
  engine::Ref<engine::Text> completeTitle, completeLine;

  enum class Escape { MainDoor, Boat };
  // The escape the player made: by boat once the boat has all four parts, else the main door.
  static Escape escape_of(const Detection* d);

  bool touch_mode() const { return touch_; }
  void set_touch_mode(bool touch);

  // What the night line says for day index `day` with `days_left` captures still survivable.
  static std::string night_text(int day, int days_left);
  static std::string cost_text(int days_left);
  // The aim line for a hit object's tag at `distance`, or "" when that tag is out of reach or
  // names nothing the player can act on.
  static std::string aim_text(const std::string& tag, float distance);

  void start() override;
  void late_update() override;

 private:
  void FollowInput();
  void ShowNight();
  void ShowHeld();
  void ShowAimed();
  void ShowEscape();

  bool touch_ = false;
  int shownItem_ = -2;
  bool escapeShown_ = false;
};

}  // namespace scenes
