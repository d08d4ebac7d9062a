#pragma once
// A scripted player for demos and end-to-end tests: it plays through the input layer only
// (movement axes, view drags, keys, touches on on-screen buttons), and reads the scene only to
// find where to walk and what to aim at. This is the script runner: it takes the steps one after
// another, retries an action that did not take, and starts over after a scene load; the moving
// is its skills' (MovementSkills), the keeping away its planner's (EvasionPlanner).
#include <optional>
#include <string>
#include <vector>

#include "autoplay/EvasionPlanner.h"
#include "autoplay/MovementSkills.h"
#include "autoplay/ScriptStep.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace autoplay {

// Runs a script, one step after another, from the frame after it starts. Put it on an object that
// survives scene loads when the script spans several scenes. The player is the object tagged
// `player_tag`; its view is the main camera. After a scene load the current step starts over
// (`restart_on_load` starts the whole script over instead, from `restart_step`). Every wait,
// time-out and retry is in seconds of unscaled frame time.
class ScriptedPlayer : public engine::Behaviour, private EvasionPlanner::Script {
 public:
  std::vector<ScriptStep> steps;
  std::string player_tag = "Player";
  float eye_height = 1.6f;           // above the walked mesh
  float walk_timeout = 90.0f;        // seconds a walk may take
  float aim_timeout = 6.0f;
  float press_timeout = 20.0f;
  std::string door_tag = "Door";     // closed doors in the way are opened with the interact key
  engine::Key interact_key = engine::Key::E;
  // [opt] Plays with a game controller alone: the sticks walk and turn, the pad's buttons stand
  // for the keys and the game screen's buttons, and menus are worked by the highlight.
  std::optional<PadHands> pad;
  bool restart_on_load = false;
  int restart_step = 0;
  // Keeping away from threats (none unless its `avoid_tags` are set). Steps that bring the
  // player near on purpose (their target has an avoided tag) are exempt, and so is the run out
  // of the house (a "head" step past its walk along the mesh).
  EvasionPlanner evasion;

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
  // EvasionPlanner::Script
  bool script_done() const override { return index_ >= steps.size(); }
  bool player_in_control() const override;
  bool has_player() const override { return player() != nullptr; }
  bool goes_near_on_purpose() const override;
  bool walking() const override;
  std::optional<Vec3> way_on() override;
  void resume_after_interruption() override;
  std::string line_text() const override;

  engine::GameObject* find_target(const std::string& target) const;
  engine::GameObject* player() const;
  bool step_walk(const ScriptStep& s);
  bool step_aim(const ScriptStep& s);
  bool step_press(const ScriptStep& s);
  bool step_head(const ScriptStep& s);
  void fail(const std::string& why);
  void next();
  // Where a walk step goes: the nearest of its targets that can be reached, and the place (the
  // same choice for deciding whether to set off and for setting off).
  std::optional<Vec3> choose_walk(const ScriptStep& s, engine::GameObject** target);
  // Where a walk step ends: a stand place, or for "goto" the walked mesh nearest the target.
  std::optional<Vec3> walk_place(const ScriptStep& s, engine::GameObject& target, float range);
  // Follows the skills' path one frame; a sidestep that dropped it makes the step plan again.
  bool follow(Vec3 foot, Vec3 eye);
  void retry_action();
  void restart_step_state();
  // Moves on to the check close ahead that waits for `what` to go (when there is one).
  bool skip_to_check(const std::string& what);
  // A scene load (the player object was replaced): the current step, or the script, starts over.
  void on_scene_load();

  MovementSkills skills_;
  size_t index_ = 0;
  float step_time_ = 0.0f;
  bool step_started_ = false;
  bool finished_ = false;
  std::string error_;
  engine::Ref<engine::GameObject> last_player_;  // the player object seen last; another one means a scene load
  bool had_player_ = false;
  int loads_seen_ = 0;
  int press_phase_ = 0;  // a press step: 0 not touched yet, 1 finger down, 2 lifted (done)
  int retries_ = 0;      // of the current action, after a take that did not take
  engine::Ref<engine::GameObject> walk_target_;
  engine::Ref<engine::GameObject> aim_target_;  // what the last aim step turned to
  float head_walk_time_ = 0.0f;
  bool head_straight_ = false;  // a head step is past its walk along the mesh
  std::vector<Vec3> tried_stands_;  // where the current action was tried from and did not take
  Vec3 last_stand_{0.0f};
  bool action_begun_ = false;  // the current action's walk has set off once
  Vec3 walk_goal_{0.0f};       // where the current walk ends
};

}  // namespace autoplay
