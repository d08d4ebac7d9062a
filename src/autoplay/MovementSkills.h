#pragma once
// What the scripted player can do with the input a person has: walk a path along the walked
// mesh (opening shut doors on the way, stepping round what is in the way), walk straight at a
// point, turn the view by dragging, touch an on-screen button, hold a key. Every wait and
// every turn goes by seconds of unscaled frame time, so the same skill takes the same time at
// any frame rate.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/PadHands.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace engine {
class Collider;
class GameObject;
class World;
}  // namespace engine

namespace autoplay {

using engine::Vec2;
using engine::Vec3;

class MovementSkills {
 public:
  float eye_height = 1.6f;          // above the walked mesh
  std::string door_tag = "Door";    // closed doors in the way are opened with the interact key
  engine::Key interact_key = engine::Key::E;
  // [opt] Drive by a game controller instead: the sticks walk and turn, its buttons stand for
  // the keys and on-screen buttons. Not owned; it must outlive its use here.
  PadHands* pad = nullptr;
  // Called when a walk has been stuck and stepped aside too often to go on.
  std::function<void()> on_stuck;

  void attach(engine::World& world) { world_ = &world; }

  // Lets go of everything: the movement axes, the view drag, a held key, a touch.
  void release_all();
  // Sets the movement axes to 0.
  void stand_still();
  // Sets the movement axes "Vertical" and "Horizontal" (-1..1).
  void move(float vertical, float horizontal);
  // Walks toward `dir` (on the floor plane) whatever way the view faces.
  void steer(Vec3 dir);

  // Turns the view toward `point` by dragging; true once within `tolerance` degrees (`level`:
  // the view looks a little down, for walking, and only the heading must be within it).
  bool turn_toward(Vec3 point, float tolerance, bool level);

  // A place on the walked mesh from which `target` is in sight within `range`, by the shortest
  // way from the player; places near one of `tried` count as further.
  std::optional<Vec3> stand_place(engine::GameObject& target, float range, const std::vector<Vec3>& tried) const;

  // Walking a path. `begin_path` sets off along `corners` from `foot` (the first corner is where
  // it stands); `set_path` takes a new path as it is, without the checks of setting off.
  void begin_path(std::vector<Vec3> corners, Vec3 foot);
  void set_path(std::vector<Vec3> corners);
  void clear_path() { path_.clear(); }
  bool has_path() const { return !path_.empty(); }
  // Some of the path is still ahead.
  bool path_ahead() const { return corner_ < path_.size(); }
  // `foot`, then the corners still ahead.
  std::vector<Vec3> path_left(Vec3 foot) const;
  // One frame along the path; true once at its end. A sidestep round something drops the path
  // (the caller plans again from where it got to).
  bool follow_path(Vec3 foot, Vec3 eye);
  // Forgets what the walk in hand had seen (stuck time, a door being opened, a sidestep).
  void reset_walk(Vec3 foot);
  // Forgets the sidesteps and door waits of a walk; the next stuck counts from 0.
  void reset_replans() { replans_ = 0; }
  // Time stood still counts from `foot`, from now.
  void note_position(Vec3 foot) {
    last_pos_ = foot;
    stuck_ = 0.0f;
  }

  // One frame of walking straight at `point` off the walked mesh, facing it; `stop`: stand.
  // `first`: the straight walk starts now. Time stood still counts while `count_stuck`; once it
  // is over 0.8 s and `may_act`, returns true (and what is in the way, if anything, in
  // `blocker`) for the caller to act on.
  bool head_straight(Vec3 point, Vec3 foot, bool first, bool stop, bool count_stuck, bool may_act,
                     engine::GameObject** blocker);
  // After `head_straight` found the way blocked: a short step to the side whose way on is the
  // more open (`attempt` alternates the side when both look alike).
  void sidestep_open_side(Vec3 point, Vec3 foot, int attempt);

  // Walks straight toward `to`; true (and standing) once within 0.15 m.
  bool walk_straight(Vec3 to, Vec3 foot);

  // A touch on an on-screen button: down in one frame, up in the next (the click lands in the
  // frame of the lift). `touch` puts the finger down; `lift` takes it up. On a pad, a button of
  // the game screen is its bound pad button tapped, and a menu's is reached by the highlight
  // first: `touch` is false in the frames it is still on the way.
  bool touch(engine::GameObject& button);
  void lift();
  bool touching() const { return touching_; }

  // Holds `key` for `seconds`; `hold_over(dt)` counts it down and lets go at the end (true then).
  void hold(engine::Key key, float seconds);
  bool holding() const { return held_key_ != engine::Key::Count; }
  bool hold_over(float dt);
  // A key down or up, or struck for one frame (on a pad: the button that stands for it).
  void press_key(engine::Key key, bool down);
  void tap_key(engine::Key key);

  // Where each door's leaf stands now, as its shut place (call when a house has just been built).
  void note_shut_doors();

 private:
  void drag(Vec2 pixels);
  bool door_shut(engine::GameObject& door, const engine::Collider& leaf, Vec3 dir) const;

  engine::World* world_ = nullptr;
  std::vector<Vec3> path_;
  size_t corner_ = 0;
  Vec3 last_pos_{0.0f};
  float stuck_ = 0.0f;
  float door_wait_ = 0.0f;
  bool door_key_held_ = false;   // the interact key is down for a door
  float door_aim_time_ = 0.0f;   // turned to a door whose leaf the view's centre misses
  int replans_ = 0;
  float detour_left_ = 0.0f;
  Vec3 detour_dir_{0.0f};
  bool dragging_ = false;
  Vec2 drag_at_{0.0f};
  bool touching_ = false;
  engine::Key held_key_ = engine::Key::Count;
  float hold_left_ = 0.0f;
  // Where each door's leaf stood when the scene came up (shut): a leaf still there is shut, one
  // elsewhere is open, whoever moved it (villains open and shut doors too).
  struct DoorHome {
    engine::Ref<engine::GameObject> door;
    Vec3 centre{0.0f};
  };
  std::vector<DoorHome> door_homes_;
};

}  // namespace autoplay
