#pragma once
// Keeping away: the scripted player's watch on the threats (the active objects with one of
// `avoid_tags`). Their NavAgents tell where they are going; a plan (the walk in hand and the
// action at its end, or standing here) that would bring one nearer than `avoid_distance` is
// left, and the player walks to a place that stays `safe_distance` clear, or hides in a refuge;
// the script goes on once its own way is clear again. Every wait is in seconds of unscaled frame
// time.
#include <optional>
#include <string>
#include <vector>

#include "autoplay/ThreatWatch.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace autoplay {

class MovementSkills;

class EvasionPlanner {
 public:
  // What the planner asks of the script it keeps out of harm's way.
  class Script {
   public:
    virtual ~Script() = default;
    // No step is left to keep safe.
    virtual bool script_done() const = 0;
    // The player is there and the view is his (not a cutscene's).
    virtual bool player_in_control() const = 0;
    virtual bool has_player() const = 0;
    // The current step brings the player near on purpose.
    virtual bool goes_near_on_purpose() const = 0;
    // The current step is a walk under way (along the skills' path).
    virtual bool walking() const = 0;
    // Where the walk the script goes on with would end, chosen as it will be chosen from where
    // the player is; nothing when there is no such walk or no place for it.
    virtual std::optional<Vec3> way_on() = 0;
    // Keeping away is over: the interrupted step starts over as fits.
    virtual void resume_after_interruption() = 0;
    // The current script line, for the trace ("end" past the last).
    virtual std::string line_text() const = 0;
  };

  // Empty: never keeps away.
  std::vector<std::string> avoid_tags;
  float avoid_distance = 4.5f;
  float safe_distance = 6.0f;
  float forecast_seconds = 10.0f;  // how far ahead a place must stay clear
  float walk_speed_guess = 2.0f;   // m/s the player makes good along a path (doors, turns)
  float action_seconds = 4.0f;     // spent at the end of a walk (aim, press, wait)
  float threat_pause_seconds = 0.0f;  // a threat stands this long where its path ends
  float dwell_seconds = 8.0f;      // stayed near a walk's end after its action (the next ones)
  // A step that has kept away this long in all (or one evasion this long) goes all the same,
  // keeping away then only from what comes within `waived_distance`.
  float step_wait_limit = 120.0f;
  float evasion_limit = 90.0f;
  float waived_distance = 3.0f;
  // A threat that has stood on one spot this long is held up (stuck somewhere, its path not
  // followed): a step that has waited its time goes past it.
  float held_seconds = 30.0f;
  // Refuges: trigger volumes with this tag where the player can hide: walk in, press
  // `hide_button`, and press `show_button` once the way on is clear. Empty: only walking away.
  std::string refuge_tag;
  std::string hide_button, show_button;
  // Seconds between trace lines (where the player and the threats are); 0: none.
  float trace_seconds = 0.0f;

  void attach(engine::World& world, MovementSkills& skills) {
    world_ = &world;
    skills_ = &skills;
  }

  // One frame of keeping away; true while it has the control (the script's step waits).
  bool update(Script& script);
  // Before a walk sets off from `foot` along `path` to `stand`: when that is not safe, starts
  // keeping away and returns true (the walk waits).
  bool hold_back(Script& script, Vec3 foot, Vec3 stand, const std::vector<Vec3>& path);
  // The script is on to a new step: its waits start from 0.
  void new_step();
  // The scene was loaded again: nothing of the old one is kept.
  void reset();

  bool evading() const { return evade_phase_ != 0; }
  bool hiding() const { return hide_phase_ != 0; }
  // The current step goes without waiting for a clear way.
  bool waived() const { return gate_waived_; }

 private:
  // How far ahead a place to wait at must stay clear (see ThreatWatch::settle_seconds).
  float settle_until() const;
  // The clearance of what the player is doing now: the walk in hand, else standing here.
  float plan_clearance(Script& script, Vec3 foot, float held_after) const;
  // Whether walking `path` to `stand` and acting there keeps clear of the threats.
  bool way_safe(Vec3 foot, Vec3 stand, std::vector<Vec3> path) const;
  // Whether every way from `place` to places all round leaves by the same way (a dead end).
  bool one_way_out(Vec3 place) const;
  // Whether going on with the script from `foot` (the way to the next walk's place) is safe.
  bool way_on_clear(Script& script, Vec3 foot);
  // Chooses a place to go to or a refuge to hide in, and sets off; false: nowhere.
  bool start_evading(Vec3 foot);
  bool refuge_step(Script& script);  // one frame of hiding; true while it has the control
  void trace(Script& script, Vec3 foot);

  engine::World* world_ = nullptr;
  MovementSkills* skills_ = nullptr;
  ThreatWatch watch_;
  float watch_age_ = 1e9f;        // seconds since the watch was refreshed
  float check_left_ = 0.0f;       // seconds to the next safety check
  float trace_left_ = 0.0f;
  bool gate_waived_ = false;
  float step_wait_ = 0.0f;        // seconds the current step has kept away
  // Evading: 0 not, 1 going to a safe place, 2 waiting there for the way on to clear.
  int evade_phase_ = 0;
  float evade_time_ = 0.0f;
  // Hiding: 0 none, 1 walking to the refuge, 2 stepping in, 3 hidden, 4 coming out, 5 stepping
  // out onto the walked mesh.
  int hide_phase_ = 0;
  float hide_time_ = 0.0f;
  engine::Ref<engine::GameObject> refuge_;
  Vec3 refuge_exit_{0.0f};        // the walked mesh in front of the refuge
  struct Refused {
    engine::Ref<engine::GameObject> refuge;
    float until = 0.0f;           // in evade_clock_ seconds
  };
  std::vector<Refused> refused_;  // refuges that would not take the player lately
  float evade_clock_ = 0.0f;
};

}  // namespace autoplay
