#pragma once
// Animation state machine: named states with keyframed transform tracks, transitions on bool
// (and trigger) parameters, an any-state list, state behaviours and events.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

struct AnimatorCondition {
  std::string parameter;
  bool value = true;  // the transition needs parameter == value (a trigger: set)
};

// A way out of a state. It fires when all its conditions hold and, with an exit time, once the
// state's normalized time has reached it. A transition with neither conditions nor exit time
// waits for the end of the state (exit time 1).
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float exit_time = -1.0f;              // < 0: none
  bool can_transition_to_self = false;  // any-state transitions: may re-enter the current state
  float fade = -1.0f;                   // seconds of cross-fade; < 0: the animator's crossfade

  AnimatorTransition& when(std::string parameter, bool value = true) {
    conditions.push_back({std::move(parameter), value});
    return *this;
  }
  AnimatorTransition& after(float normalized_exit_time) {
    exit_time = normalized_exit_time;
    return *this;
  }
  // Fades over `seconds` into the new state (0: cuts at once, whatever the animator's crossfade).
  AnimatorTransition& blend(float seconds) {
    fade = seconds < 0.0f ? 0.0f : seconds;
    return *this;
  }
};

class AnimatorState {
 public:
  explicit AnimatorState(std::string name) { clip.name = std::move(name); }
  const std::string& name() const { return clip.name; }

  AnimationClip clip;  // duration, loop, speed, tracks and events of the state
  std::vector<AnimatorTransition> transitions;  // checked in order; the first that holds fires
  std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;

  AnimatorTransition& add_transition(std::string to) {
    transitions.push_back({});
    transitions.back().to = std::move(to);
    return transitions.back();
  }
  TransformTrack& track(const std::string& path = {}) { return clip.track(path); }
  template <class T, class... Args>
  T& add_behaviour(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *b;
    behaviours.push_back(std::move(b));
    return ref;
  }
};

// Layer 0 only. Each frame (in scaled time, see AnimationService): the state's time advances,
// its events fire, its behaviours get on_state_update, then any-state transitions and then the
// state's own are checked; at most one transition fires per frame: on_state_exit of the old
// state, then on_state_enter of the new one at time 0. The state changes at once (what
// current_state_name reports, events, behaviours); only the pose may fade: with a cross-fade
// (the transition's own, else `crossfade`) the objects move from the old state's pose, which
// goes on playing, to the new one's over that many seconds. A transition during a fade fades
// from the pose shown then. play() and enabling always cut.
// Enabling the animator (the first time too) plays from the entry state at time 0; parameters
// keep their values. A disabled animator holds its pose and state. With dt 0 (time scale 0)
// nothing advances and no transition fires.
class Animator : public AnimatedBehaviour {
 public:
  Animator();
  ~Animator() override;

  float speed = 1.0f;      // playback multiplier of the whole machine
  float crossfade = 0.0f;  // seconds a transition fades the pose over unless it says [0: instant]

  // The first state added is the entry state unless set_entry_state names another.
  AnimatorState& add_state(std::string name, float duration = 1.0f, bool loop = false);
  AnimatorState* state(std::string_view name);
  void set_entry_state(std::string name) { entry_ = std::move(name); }
  const std::string& entry_state() const;
  // From a named state; an unknown state logs an error (the returned transition is discarded).
  AnimatorTransition& add_transition(std::string_view from, std::string to);
  AnimatorTransition& add_any_state_transition(std::string to);
  template <class T, class... Args>
  T& add_behaviour(std::string_view state_name, Args&&... args) {
    return state_or_scratch(state_name).template add_behaviour<T>(std::forward<Args>(args)...);
  }
  // An event at `normalized_time` of a state (see AnimationClip::fire_events).
  void add_event(std::string_view state_name, float normalized_time, std::function<void()> callback,
                 std::string event_name = {});

  // Parameters. Those named by transition conditions exist (false) without being declared.
  // Setting or reading an unknown parameter logs an error once per name and does nothing.
  void add_bool(std::string name, bool initial = false);
  void add_trigger(std::string name);
  bool has_parameter(std::string_view name) const;
  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  // A trigger stays set until a transition that tests it fires (or reset_trigger).
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);

  // Current state of layer 0 ("" for other layers or with no state).
  std::string current_state_name(int layer = 0) const;
  bool is_in_state(std::string_view name) const;
  // Seconds since the state was entered / its duration; keeps growing past 1 (whole loops).
  float normalized_time() const;
  float state_time() const { return time_; }
  // True while the pose is still fading from the last state into the current one.
  bool fading() const { return fade_ > 0.0f && fade_time_ < fade_; }
  // Jumps to a state now (on_state_exit of the current one, on_state_enter of the new one).
  void play(std::string_view state_name, float normalized_time = 0.0f);

  void on_enable() override;
  void animate(float dt) override;

 private:
  struct Param {
    std::string name;
    bool value = false;
    bool initial = false;
    bool trigger = false;
  };
  Param* param(std::string_view name);
  const Param* param(std::string_view name) const;
  void complain_unknown(std::string_view name) const;
  AnimatorState& state_or_scratch(std::string_view name);
  int index_of(std::string_view name) const;
  bool holds(const AnimatorTransition& t, int from_state, bool any_state) const;
  void consume_triggers(const AnimatorTransition& t);
  void enter(int index, float seconds);  // current_ := index, on_state_enter, pose
  void leave();                          // on_state_exit of current_
  bool alive() const;                    // still active and enabled (callbacks may change it)
  void begin_fade(int from_state, float from_time, float seconds);
  void hold_shown_pose();  // the current state's objects as shown now, the fade's fallback start
  void apply_pose();       // the current state's pose at time_, faded from the last one's

  std::vector<std::unique_ptr<AnimatorState>> states_;
  std::vector<AnimatorTransition> any_state_;
  std::vector<Param> params_;
  mutable std::vector<std::string> complained_;
  std::string entry_;
  std::unique_ptr<AnimatorState> scratch_;  // target of calls that name an unknown state
  AnimatorTransition scratch_transition_;
  int current_ = -1;
  float time_ = 0.0f;         // seconds in the current state
  float events_from_ = 0.0f;  // normalized time up to which events have fired
  bool entered_ = false;      // on_state_enter of current_ has run since the last enable
  bool restart_ = false;      // enabled: enter the entry state at the next step
  // The cross-fade: from state from_ (-1: from the pose held_ when it began) at from_time_
  // seconds, fade_time_ of fade_ seconds done. Poses are scratch, reused from frame to frame.
  int from_ = -1;
  float from_time_ = 0.0f, fade_ = 0.0f, fade_time_ = 0.0f;
  std::vector<TrackPose> old_pose_, new_pose_, held_;
};

}  // namespace engine
