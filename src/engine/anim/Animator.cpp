/*
 * Runs a state machine over animation clips and writes the resulting pose to the object's children
 * and itself. Enabling only marks a restart; the next animate enters the entry state, then each
 * step advances time, fires events, updates behaviours, picks at most one transition and applies
 * the pose. Events and behaviours may call play() or disable the animator, so after them the code
 * checks that it is still alive and in the same state before going on. A transition goes through
 * leave, begin_fade and enter in that order, since each needs what the one before has left in
 * place. States are referred to by their index in states_, with -1 for none.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kJustBefore = 1e-6f;  // events at normalized time 0 fire on entry
}

Animator::Animator() : scratch_(std::make_unique<AnimatorState>("")) {}
Animator::~Animator() = default;

AnimatorState& Animator::add_state(std::string name, float duration, bool loop) {
  // A second add under the same name returns the existing state unchanged; the duration and loop
  // passed here are ignored.
  if (AnimatorState* existing = state(name)) {
    log_error("Animator on '" + game_object().name() + "' already has a state '" + name + "'");
    return *existing;
  }
  auto s = std::make_unique<AnimatorState>(name);
  s->clip.duration = duration;
  s->clip.loop = loop;
  // A name given earlier through set_entry_state is kept, even if its state has not been added
  // yet.
  if (entry_.empty()) entry_ = name;
  // States are held by pointer, so references to them stay valid when states_ grows.
  states_.push_back(std::move(s));
  return *states_.back();
}

AnimatorState* Animator::state(std::string_view name) {
  const int i = index_of(name);
  return i < 0 ? nullptr : states_[i].get();
}

int Animator::index_of(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->name() == name) return static_cast<int>(i);
  return -1;
}

const std::string& Animator::entry_state() const { return entry_; }

AnimatorState& Animator::state_or_scratch(std::string_view name) {
  if (AnimatorState* s = state(name)) return *s;
  log_error("Animator on '" + game_object().name() + "' has no state '" + std::string(name) + "'");
  // A fresh scratch state drops whatever earlier failed calls put into the old one, and also ends
  // the life of references to it. It is not in states_, so it is not played.
  scratch_ = std::make_unique<AnimatorState>("");
  return *scratch_;
}

AnimatorTransition& Animator::add_transition(std::string_view from, std::string to) {
  // The target name is not checked here, so a transition may be added before its target state.
  // While the target is missing, holds() rejects it without logging.
  if (AnimatorState* s = state(from)) return s->add_transition(std::move(to));
  log_error("Animator on '" + game_object().name() + "' has no state '" + std::string(from) + "'");
  scratch_transition_ = AnimatorTransition{};
  return scratch_transition_;
}

AnimatorTransition& Animator::add_any_state_transition(std::string to) {
  any_state_.push_back({});
  any_state_.back().to = std::move(to);
  return any_state_.back();
}

void Animator::add_event(std::string_view state_name, float normalized_time, std::function<void()> callback,
                         std::string event_name) {
  state_or_scratch(state_name).clip.add_event(normalized_time, std::move(callback), std::move(event_name));
}

// ---------------------------------------------------------------- parameters

void Animator::add_bool(std::string name, bool initial) {
  // Declaring a name again resets its value and makes it a plain bool, even if it was a trigger.
  if (Param* p = param(name)) {
    p->initial = p->value = initial;
    p->trigger = false;
    return;
  }
  params_.push_back({std::move(name), initial, initial, false});
}

void Animator::add_trigger(std::string name) {
  if (Param* p = param(name)) {
    p->trigger = true;
    p->value = false;
    return;
  }
  params_.push_back({std::move(name), false, false, true});
}

const Animator::Param* Animator::param(std::string_view name) const {
  for (const Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

// Creates the parameter on first use when a condition names it. That may reallocate params_, so a
// returned pointer is good only until the next parameter is added.
Animator::Param* Animator::param(std::string_view name) {
  for (Param& p : params_)
    if (p.name == name) return &p;
  // A parameter named by a transition condition exists without being declared.
  auto named = [&](const std::vector<AnimatorTransition>& list) {
    for (const auto& t : list)
      for (const auto& c : t.conditions)
        if (c.parameter == name) return true;
    return false;
  };
  bool found = named(any_state_);
  for (size_t i = 0; !found && i < states_.size(); ++i) found = named(states_[i]->transitions);
  if (!found) return nullptr;
  params_.push_back({std::string(name), false, false, false});
  return &params_.back();
}

bool Animator::has_parameter(std::string_view name) const {
  // The cast reaches the lookup that also knows undeclared names from conditions, so this query
  // may add an entry to params_.
  return const_cast<Animator*>(this)->param(name) != nullptr;
}

void Animator::complain_unknown(std::string_view name) const {
  if (std::find(complained_.begin(), complained_.end(), name) != complained_.end()) return;
  complained_.emplace_back(name);
  log_error("Animator on '" + game_object().name() + "' has no parameter '" + std::string(name) + "'");
}

void Animator::set_bool(std::string_view name, bool value) {
  if (Param* p = param(name)) {
    p->value = value;
  } else {
    complain_unknown(name);
  }
}

bool Animator::get_bool(std::string_view name) const {
  if (const Param* p = const_cast<Animator*>(this)->param(name)) return p->value;
  complain_unknown(name);
  return false;
}

void Animator::set_trigger(std::string_view name) {
  if (Param* p = param(name)) {
    // Marks the parameter as a trigger whatever it was declared as, so that consume_triggers
    // clears it once a transition testing it fires.
    p->trigger = true;
    p->value = true;
  } else {
    complain_unknown(name);
  }
}

void Animator::reset_trigger(std::string_view name) {
  if (Param* p = param(name)) {
    p->value = false;
  } else {
    complain_unknown(name);
  }
}

// ---------------------------------------------------------------- state

std::string Animator::current_state_name(int layer) const {
  if (layer != 0 || current_ < 0 || current_ >= static_cast<int>(states_.size())) return {};
  return states_[current_]->name();
}

bool Animator::is_in_state(std::string_view name) const {
  return current_ >= 0 && current_ < static_cast<int>(states_.size()) && states_[current_]->name() == name;
}

float Animator::normalized_time() const {
  if (current_ < 0 || current_ >= static_cast<int>(states_.size())) return 0.0f;
  // Not wrapped or clamped: 5 s into a 2 s state gives 2.5, the whole cycles that fire_events
  // counts by.
  return time_ / states_[current_]->clip.safe_duration();
}

bool Animator::alive() const { return is_active_and_enabled(); }

void Animator::enter(int index, float seconds) {
  // State, time and event position are set before the callbacks, so on_state_enter already sees
  // the new state and may call play() itself.
  current_ = index;
  time_ = seconds;
  entered_ = true;
  events_from_ = normalized_time() - kJustBefore;
  AnimatorState& s = *states_[index];
  for (size_t i = 0; i < s.behaviours.size(); ++i) {
    s.behaviours[i]->on_state_enter(*this);
    // If a callback moved to another state, the nested enter has already done its work, and
    // applying a pose here would use the wrong state.
    if (!alive() || current_ != index) return;
  }
  // True only for a fade that has just begun. The shown transforms must be read before apply_pose
  // overwrites them.
  if (fade_ > 0.0f && fade_time_ <= 0.0f) hold_shown_pose();
  apply_pose();
}

void Animator::begin_fade(int from_state, float from_time, float seconds) {
  if (seconds <= 0.0f) {
    fade_ = 0.0f;
    return;
  }
  // A change during a fade starts from the pose on show, not from either clip.
  from_ = fading() ? -1 : from_state;
  from_time_ = from_time;
  fade_ = seconds;
  fade_time_ = 0.0f;
}

void Animator::hold_shown_pose() {
  const AnimationClip& clip = states_[current_]->clip;
  // pose() serves here to find the objects and size held_ by the new state's tracks; its positions
  // and rotations are replaced by the transforms as they stand.
  clip.pose(game_object(), time_, held_);
  for (TrackPose& h : held_) {
    if (!h.target) continue;
    h.position = h.target->transform().local_position();
    h.rotation = h.target->transform().local_rotation();
    h.target = nullptr;  // looked up again each frame
  }
}

void Animator::apply_pose() {
  const AnimationClip& clip = states_[current_]->clip;
  if (!fading()) {
    fade_ = 0.0f;
    clip.sample(game_object(), time_);
    return;
  }
  // The new pose's share: 0.05 s into a 0.2 s fade gives w = 0.25, so a position going from 0 to 4
  // shows 1.
  const float w = fade_time_ / fade_;
  clip.pose(game_object(), time_, new_pose_);
  if (from_ >= 0 && from_ < static_cast<int>(states_.size())) {
    states_[from_]->clip.pose(game_object(), from_time_, old_pose_);
  } else {
    old_pose_.clear();
  }
  // Only objects with a track in the new state are written; those animated by the old state alone
  // stay where they were last put.
  for (size_t i = 0; i < new_pose_.size(); ++i) {
    const TrackPose& to = new_pose_[i];
    if (!to.target) continue;
    // The old state's pose of the same object (the same track index when both clips come from
    // one description), else the pose held when the fade began.
    const TrackPose* from = i < old_pose_.size() && old_pose_[i].target == to.target ? &old_pose_[i] : nullptr;
    // Searches by object when the two clips list their tracks in a different order.
    for (size_t j = 0; !from && j < old_pose_.size(); ++j)
      if (old_pose_[j].target == to.target) from = &old_pose_[j];
    const TrackPose* held = i < held_.size() ? &held_[i] : nullptr;
    Transform& t = to.target->transform();
    if (to.has_position) {
      // The start is the old clip's value, else the held one, else the target itself, which means
      // no fade. With from_ at -1, old_pose_ is empty and the held pose is used.
      Vec3 p0 = from && from->has_position ? from->position : held ? held->position : to.position;
      t.set_local_position(glm::mix(p0, to.position, w));
    }
    if (to.has_rotation) {
      Quat r0 = from && from->has_rotation ? from->rotation : held ? held->rotation : to.rotation;
      t.set_local_rotation(glm::slerp(r0, to.rotation, w));
    }
  }
}

void Animator::leave() {
  // After an enable, current_ already names the entry state although its on_state_enter has not
  // run; entered_ keeps it from getting an exit without an enter.
  if (current_ < 0 || !entered_) return;
  const int index = current_;
  AnimatorState& s = *states_[index];
  for (size_t i = 0; i < s.behaviours.size(); ++i) s.behaviours[i]->on_state_exit(*this);
}

void Animator::play(std::string_view state_name, float normalized) {
  const int i = index_of(state_name);
  if (i < 0) {
    log_error("Animator on '" + game_object().name() + "' has no state '" + std::string(state_name) + "'");
    return;
  }
  // Cancels a start still pending from on_enable, which would otherwise replace this state with
  // the entry state at the next step.
  restart_ = false;
  leave();
  fade_ = 0.0f;
  // Converts to seconds: 0.25 of a 2 s state starts at 0.5 s. Events before that point are not
  // fired.
  enter(i, normalized * states_[i]->clip.safe_duration());
}

void Animator::on_enable() {
  // Plays from the entry state at the next animation step (states may still be added now).
  restart_ = true;
  entered_ = false;
  time_ = 0.0f;
  fade_ = 0.0f;
  const int entry = index_of(entry_);
  // Set already so that current_state_name reports the entry state before the first step. An
  // unknown entry name falls back to the first state.
  current_ = entry >= 0 ? entry : (states_.empty() ? -1 : 0);
}

bool Animator::holds(const AnimatorTransition& t, int from_state, bool any_state) const {
  const int to = index_of(t.to);
  if (to < 0) return false;
  if (any_state && to == from_state && !t.can_transition_to_self) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Param* p = param(c.parameter);
    // An undeclared parameter reads as false, so a condition asking for false holds on it.
    if ((p ? p->value : false) != c.value) return false;
  }
  float exit = t.exit_time;
  if (exit < 0.0f && t.conditions.empty()) exit = 1.0f;
  // Compares with the total time, not the time within a cycle: in a looping state with exit time
  // 0.5, a condition met at 1.2 fires at once rather than at 1.5.
  return exit < 0.0f || normalized_time() >= exit;
}

void Animator::consume_triggers(const AnimatorTransition& t) {
  // Clears the triggers this transition tested, so one set fires one transition; plain bools keep
  // their value.
  for (const AnimatorCondition& c : t.conditions)
    if (Param* p = param(c.parameter); p && p->trigger) p->value = false;
}

void Animator::animate(float dt) {
  // Comes before the dt check, so the entry state is entered and its pose shown even while time
  // stands still.
  if (restart_) {
    restart_ = false;
    const int entry = index_of(entry_);
    current_ = entry >= 0 ? entry : (states_.empty() ? -1 : 0);
    if (current_ < 0) return;
    enter(current_, 0.0f);
    if (!alive()) return;
  }
  if (current_ < 0 || dt <= 0.0f) return;

  const int index = current_;
  AnimatorState& s = *states_[index];
  time_ += dt * speed * s.clip.speed;
  if (fading()) {
    // The fade counts plain dt, so its length does not change with the speed of the animator or
    // the clips.
    fade_time_ += dt;
    if (from_ >= 0) from_time_ += dt * speed * states_[from_]->clip.speed;
  }
  const float now = normalized_time();
  const float from = events_from_;
  // Stored before the events fire: a callback that calls play() sets events_from_ for its new
  // state, and a later write would overwrite that.
  events_from_ = now;
  s.clip.fire_events(from, now, [&] { return alive() && current_ == index; });
  if (!alive() || current_ != index) return;
  for (size_t i = 0; i < s.behaviours.size(); ++i) {
    s.behaviours[i]->on_state_update(*this);
    if (!alive() || current_ != index) return;
  }

  // At most one transition per frame: any-state ones first, then the state's own.
  const AnimatorTransition* fire = nullptr;
  // List order decides when several transitions hold; the first one wins.
  for (const auto& t : any_state_)
    if (holds(t, index, true)) {
      fire = &t;
      break;
    }
  if (!fire)
    for (const auto& t : s.transitions)
      if (holds(t, index, false)) {
        fire = &t;
        break;
      }
  if (!fire) {
    apply_pose();
    return;
  }
  // Everything needed from `fire` is read before leave(), because an on_state_exit callback may
  // add transitions and move the list it points into.
  const int to = index_of(fire->to);
  consume_triggers(*fire);
  const float fade = fire->fade >= 0.0f ? fire->fade : crossfade;
  leave();
  // An exit callback that played another state or disabled the animator overrides this transition;
  // its triggers are spent all the same.
  if (!alive() || current_ != index) return;
  // Takes time_ while it still belongs to the old state; enter then sets it to 0. Time past the
  // exit point is not carried over: leaving at 1.03 still starts the new state at 0.
  begin_fade(index, time_, fade);
  enter(to, 0.0f);
}

}  // namespace engine
