#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// The kit's first-person character: put it on the player body, with the camera as a child.
//   Look: drags of pointers that nothing claimed (UI buttons and the stick claim theirs) turn
//   the view: horizontal drag turns this object about the world up axis (yaw), vertical drag
//   tilts `camera` about its own x axis (pitch, clamped to min_pitch..max_pitch). With
//   mouse_look, raw mouse movement turns the view too (a captured desktop mouse).
//   Degrees per pixel of drag = look_degrees_per_pixel × aim_sensitivity × (720 / screen
//   height), so the same swipe turns the same on any screen.
//   Walk: the axes (the stick, WASD, a gamepad) move the body along its own forward and right,
//   flattened, at walk_speed; through the CharacterController on this object when there is one
//   (with gravity), else by moving the transform (no gravity). While something else raises the
//   controller between two of its walks (a climb, a lift), the fall speed does not build up, so
//   gravity does not cancel the lift; it falls again once the lift stops.
//   Pointer capture (a desktop mouse): with capture_pointer, the enabled character asks Input to
//   capture the mouse, and then mouse movement turns the view (× mouse_sensitivity, on top of
//   aim_sensitivity; invert_y flips it as it flips drags). It lets go while the game is paused
//   (time scale 0), while any object of release_for is active (panels that want the cursor),
//   while the window has no focus, while the character is disabled, and after Escape; after
//   Escape a click in the view that no UI took captures again, and so does the end of a pause
//   or a panel. Without capture (touch, or no window), drags turn the view as above.
// current() is the enabled instance (the last one enabled); it is empty while none is enabled.
class FirstPersonCharacter : public Behaviour {
 public:
  Ref<GameObject> camera;  // [opt] the child that pitches; none: look turns yaw only
  float aim_sensitivity = 1.0f;  // scales the look; the game sets it from a slider [Limit: >= 0]
  float look_degrees_per_pixel = 0.15f;
  bool mouse_look = false;
  bool invert_y = false;
  bool capture_pointer = false;
  float mouse_sensitivity = 1.0f;  // scales captured mouse movement [Limit: >= 0]
  std::vector<Ref<GameObject>> release_for;  // [opt] while one is active the pointer is free
  // Degrees per second at full right-stick deflection (× aim_sensitivity; invert_y applies);
  // 0: the right stick does not look. [Limit: >= 0]
  float pad_look_speed = 0.0f;
  float min_pitch = -80.0f;  // degrees, negative looks up
  float max_pitch = 80.0f;
  float walk_speed = 3.0f;   // units per second at full deflection
  float gravity = 9.81f;     // units per second², downwards; used with a character controller
  std::string horizontal_axis = "Horizontal";
  std::string vertical_axis = "Vertical";

  static FirstPersonCharacter* current() { return current_.get(); }

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  // Turns the view by a drag of `pixels` (screen pixels, y down), as a drag would.
  void look(Vec2 pixels);
  // Sets the view (degrees; pitch clamped).
  void set_look(float yaw, float pitch);
  float vertical_speed() const { return vertical_speed_; }
  // Escape let go of the capture; a click in the view (or the end of a pause or panel) takes it.
  bool capture_let_go() const { return let_go_; }

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  void update() override;

 private:
  friend struct FirstPersonCharacterStatics;
  void apply_view();
  void update_capture();
  bool capture_blocked() const;
  static Ref<FirstPersonCharacter> current_;
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  float vertical_speed_ = 0.0f;
  float walked_y_ = 0.0f;    // height of the body after its last walk through the controller
  bool has_walked_ = false;  // walked_y_ holds a height
  bool let_go_ = false;       // Escape released the capture
  bool was_blocked_ = false;  // a pause or panel held the capture off last frame
};

}  // namespace engine
