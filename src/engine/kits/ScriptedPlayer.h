#pragma once
// A scripted player for demos and end-to-end tests: it plays through the input layer only
// (movement axes, view drags, keys, touches on on-screen buttons), and reads the scene only to
// find where to walk and what to aim at.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"
#include "engine/kits/ThreatWatch.h"

namespace engine {

class Collider;

// One step of a script. Targets are written "Name" (an object's name), "tag:Tag" or
// "tag:Tag=Name"; the active one nearest to the player is meant.
struct ScriptStep {
  enum class Op {
    Walk,   // walk along the navmesh to a place from which the target is in sight within `range`
    Aim,    // turn until the centre of the view is on the target
    Press,  // touch the named on-screen button (waits for it to show)
    Key,    // press a key for one frame
    Hold,   // hold a key for `seconds`
    Wait,   // wait `seconds` of real frame time
    Until,  // wait until the named object is active (at most `seconds`)
    Gone,   // wait until the target is no longer active (at most `seconds`)
    Log,    // write `target` to the log
    Head,   // face the target and walk straight at it for `seconds` (off the navmesh: exits)
    Tap,    // like Press, but a button that does not show within `seconds` is skipped
  };
  Op op = Op::Wait;
  std::string target;
  float seconds = 0.0f;
  float range = 1.6f;
  Key key = Key::E;
  bool to_mesh = false;  // a walk written "goto": to the walked mesh nearest the target
  int line = 0;  // in the script text, for messages
};

// Parses a script: one step a line, "#" starts a comment. Lines:
//   walk TARGET [RANGE]   goto TARGET (the walked mesh nearest it)   aim TARGET   press BUTTON   key KEY   hold KEY SECONDS
//   wait SECONDS          until NAME [SECONDS]        gone TARGET [SECONDS]   log TEXT
//   head TARGET SECONDS  tap BUTTON SECONDS
// In names, "_" stands for a space; "gone @" waits for the object the last walk went to.
// Returns nothing and sets `error` ("line N: ...") on a bad line.
std::optional<std::vector<ScriptStep>> parse_script(std::string_view text, std::string* error);

// Runs a script, one step after another, from the frame after it starts. Put it on an object that
// survives scene loads when the script spans several scenes. The player is the object tagged
// `player_tag`; its view is the main camera. After a scene load the current step starts over
// (`restart_on_load` starts the whole script over instead, from `restart_step`).
class ScriptedPlayer : public Behaviour {
 public:
  std::vector<ScriptStep> steps;
  std::string player_tag = "Player";
  float eye_height = 1.6f;           // above the walked mesh
  float walk_timeout = 90.0f;        // seconds a walk may take
  float aim_timeout = 6.0f;
  float press_timeout = 20.0f;
  std::string door_tag = "Door";     // closed doors in the way are opened with the interact key
  Key interact_key = Key::E;
  bool restart_on_load = false;
  int restart_step = 0;
  // Keeping away: the active objects with one of these tags are threats. Their NavAgents tell
  // where they are going; a plan (the walk in hand and the action at its end, or standing here)
  // that would bring one nearer than `avoid_distance` is left, and the player walks to a place
  // that stays `safe_distance` clear, or hides in a refuge; the step starts over once its own
  // way is clear again. Empty: never.
  std::vector<std::string> avoid_tags;
  float avoid_distance = 4.5f;
  float safe_distance = 6.0f;
  float forecast_seconds = 10.0f;  // how far ahead a place must stay clear
  float walk_speed_guess = 2.0f;   // m/s the player makes good along a path (doors, turns)
  float action_seconds = 4.0f;     // spent at the end of a walk (aim, press, wait)
  float threat_pause_seconds = 0.0f;  // a threat stands this long where its path ends
  float dwell_seconds = 8.0f;      // stayed near a walk's end after its action (the next ones)
  // Steps that bring the player near on purpose (their target has an avoided tag) are exempt,
  // and so is the run out of the house (a "head" step and what follows it).
  // Refuges: trigger volumes with this tag where the player can hide: walk in, press
  // `hide_button`, and press `show_button` once the way on is clear. Empty: only walking away.
  std::string refuge_tag;
  std::string hide_button, show_button;
  // Seconds between trace lines (where the player and the threats are); 0: none.
  float trace_seconds = 0.0f;

  bool finished() const { return finished_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  int step_index() const { return static_cast<int>(index_); }
  float step_seconds() const { return step_time_; }
  int scene_loads_seen() const { return loads_seen_; }

  void awake() override;
  void update() override;
  void on_disable() override;

 private:
  struct Target;
  GameObject* find_target(const std::string& target) const;
  // Every active object the target names, nearest to the view first.
  std::vector<GameObject*> find_targets(const std::string& target) const;
  GameObject* player() const;
  // The player is there and the view is his (not a cutscene's).
  bool in_control() const;
  bool step_walk(const ScriptStep& s);
  bool step_aim(const ScriptStep& s);
  bool step_press(const ScriptStep& s);
  bool step_head(const ScriptStep& s);
  void fail(const std::string& why);
  void next();
  void release_all();
  // Turns the view toward `point` by dragging; true once within `tolerance` degrees.
  bool turn_toward(Vec3 point, float tolerance, bool level);
  void drag(Vec2 pixels);
  std::optional<Vec3> stand_place(GameObject& target, float range);
  // Where a walk step goes: the nearest of its targets that can be reached, and the place (the
  // same choice for deciding whether to set off and for setting off).
  std::optional<Vec3> choose_walk(const ScriptStep& s, GameObject** target);
  // Where a walk step ends: a stand place, or for "goto" the walked mesh nearest the target.
  std::optional<Vec3> walk_place(const ScriptStep& s, GameObject& target, float range);
  // One frame of keeping away; true while it has the control.
  bool keep_away();
  // The walk in hand from `foot`: where the player stands, then the corners still ahead.
  std::vector<Vec3> path_left(Vec3 foot) const;
  // How far ahead a place to wait at must stay clear (see ThreatWatch::settle_seconds).
  float settle_until() const;
  // The clearance of what the player is doing now: the walk in hand, else standing here.
  float plan_clearance(Vec3 foot) const;
  // Whether walking `path` to `stand` and acting there keeps clear of the threats.
  bool way_safe(Vec3 foot, Vec3 stand, std::vector<Vec3> path) const;
  // Whether every way from `place` to places all round leaves by the same way (a dead end).
  bool one_way_out(Vec3 place) const;
  // Whether going on with the script from `foot` (the way to the next walk's place) is safe.
  bool way_on_clear(Vec3 foot);
  // Chooses a place to go to or a refuge to hide in, and sets off; false: nowhere.
  bool start_evading(Vec3 foot);
  bool exempt_step() const;
  void trace(Vec3 foot);
  // Sets off along `corners` from `foot` (the first corner is where it stands).
  void begin_path(std::vector<Vec3> corners, Vec3 foot);
  bool follow_path(Vec3 foot, Vec3 eye);  // one frame along path_; true once at its end
  bool in_sight(Vec3 eye, GameObject& target) const;

  size_t index_ = 0;
  float step_time_ = 0.0f;
  bool step_started_ = false;
  bool finished_ = false;
  std::string error_;
  Ref<GameObject> last_player_;  // the player object seen last; another one means a scene load
  bool had_player_ = false;
  int loads_seen_ = 0;
  // Walking.
  std::vector<Vec3> path_;
  size_t corner_ = 0;
  Vec3 last_pos_{0.0f};
  float stuck_ = 0.0f;
  float door_wait_ = 0.0f;
  bool door_key_held_ = false;   // the interact key is down for a door
  float door_aim_time_ = 0.0f;   // turned to a door whose leaf the view's centre misses
  int replans_ = 0;
  int retries_ = 0;  // of the current action, after a take that did not take
  float detour_left_ = 0.0f;
  Vec3 detour_dir_{0.0f};
  // Drag pointer and presses.
  bool dragging_ = false;
  Vec2 drag_at_{0.0f};
  int press_phase_ = 0;
  Key held_key_ = Key::Count;
  float hold_left_ = 0.0f;
  Ref<GameObject> walk_target_;
  Ref<GameObject> aim_target_;  // what the last aim step turned to
  float head_walk_time_ = 0.0f;
  bool head_straight_ = false;  // a head step is past its walk along the mesh
  bool gate_waived_ = false;
  float step_wait_ = 0.0f;  // seconds the current step has waited for a clear way
  std::vector<Vec3> tried_stands_;  // where the current action was tried from and did not take
  Vec3 last_stand_{0.0f};
  bool action_begun_ = false;  // the current action's walk has set off once  // the current walk goes without waiting for a clear way
  Vec3 walk_goal_{0.0f};  // where the current walk ends
  // Where each door's leaf stood when the scene came up (shut): a leaf still there is shut, one
  // elsewhere is open, whoever moved it (villains open and shut doors too).
  struct DoorHome {
    Ref<GameObject> door;
    Vec3 centre{0.0f};
  };
  std::vector<DoorHome> door_homes_;
  void note_shut_doors();
  bool door_shut(GameObject& door, const Collider& leaf, Vec3 dir) const;
  ThreatWatch watch_;
  float watch_age_ = 1e9f;        // seconds since the watch was refreshed
  float check_left_ = 0.0f;       // seconds to the next safety check
  float trace_left_ = 0.0f;
  // Evading: 0 not, 1 going to a safe place, 2 waiting there for the way on to clear.
  int evade_phase_ = 0;
  float evade_time_ = 0.0f;
  // Hiding: 0 none, 1 walking to the refuge, 2 stepping in, 3 hidden, 4 coming out, 5 stepping
  // out onto the walked mesh.
  int hide_phase_ = 0;
  float hide_time_ = 0.0f;
  Ref<GameObject> refuge_;
  Vec3 refuge_exit_{0.0f};        // the walked mesh in front of the refuge
  struct Refused {
    Ref<GameObject> refuge;
    float until = 0.0f;           // in evade_clock_ seconds
  };
  std::vector<Refused> refused_;  // refuges that would not take the player lately
  float evade_clock_ = 0.0f;
  bool refuge_step();  // one frame of hiding; true while it has the control
  void resume_after_interruption();
  void retry_action();
  void restart_step_state();
  // Moves on to the check close ahead that waits for `what` to go (when there is one).
  bool skip_to_check(const std::string& what);  // toggled once each, never shut again
};

}  // namespace engine
